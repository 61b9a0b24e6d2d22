#include "framework/afxres.h"
#include "framework/resources.h"

#include <gtest/gtest.h>

namespace {

TEST(Resources, EveryProgramHasTheFrameworksStringsAndItsOwnWin)
{
    using namespace platform::kernel;
    const HINSTANCE instance = createLibraryInstance("/lib/resources-test.so");
    ASSERT_NE(instance, 0);
    AFX_RESOURCES resources;
    resources.strings = { { AFX_IDP_ASK_TO_SAVE, "Keep the changes to %1?" }, { 100, "own" } };
    AfxRegisterResources(instance, resources);
    EXPECT_EQ(findString(instance, AFX_IDP_FILE_TOO_LARGE), "The file is too large to open.");
    EXPECT_EQ(findString(instance, AFX_IDP_FAILED_TO_CREATE_DOC), "Failed to create empty document.");
    EXPECT_EQ(findString(instance, AFX_IDP_ASK_TO_SAVE), "Keep the changes to %1?");
    EXPECT_EQ(findString(instance, 100), "own");
    EXPECT_FALSE(findString(instance, 101).has_value());
    freeLibraryInstance(instance);
}

} // namespace
