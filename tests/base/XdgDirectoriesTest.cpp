#include "base/XdgDirectories.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace platform::base;

namespace {

// Sets or unsets a variable for one test and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value)
        : m_name(name)
    {
        // The old value is copied, because the pointer from getenv may not survive the setenv
        // below.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedVariable()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    // Just the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* m_name;
    // Empty means that the variable was not set, which differs from set to "": the destructor then
    // unsets it again.
    std::optional<std::string> m_old;
};

TEST(XdgDirectoriesTest, VariablesWinWhenSet)
{
    ScopedVariable home("HOME", "/home/u");
    ScopedVariable config("XDG_CONFIG_HOME", "/cfg");
    ScopedVariable data("XDG_DATA_HOME", "/data");
    EXPECT_EQ(homeDirectory(), "/home/u");
    EXPECT_EQ(configHome(), "/cfg");
    EXPECT_EQ(dataHome(), "/data");
}

TEST(XdgDirectoriesTest, UnsetOrEmptyVariablesFallBackBelowHome)
{
    ScopedVariable home("HOME", "/home/u");
    ScopedVariable config("XDG_CONFIG_HOME", nullptr);
    ScopedVariable data("XDG_DATA_HOME", "");
    EXPECT_EQ(configHome(), "/home/u/.config");
    EXPECT_EQ(dataHome(), "/home/u/.local/share");
}

TEST(XdgDirectoriesTest, RuntimeDirectoryOnlyWhenAbsolute)
{
    struct Case {
        const char* value;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        { "/run/user/1000", "/run/user/1000" },
        { nullptr, std::nullopt },
        { "", std::nullopt },
        { "run/user/1000", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "(unset)");
        ScopedVariable runtime("XDG_RUNTIME_DIR", c.value);
        EXPECT_EQ(runtimeDirectory(), c.expected);
    }
}

} // namespace
