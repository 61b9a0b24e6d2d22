/*
 * Checks the class information that the dynamic-class macros attach to objects: name, base class,
 * size, kind tests and creation from the class record alone. A small tree serves all tests, with
 * CCircle and CSquare as siblings under CShape.
 */
#include "framework/CCmdTarget.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Declared without dynamic creation, so that CreateObject has a class to refuse.
class CShape : public CCmdTarget {
    DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CCmdTarget)

class CCircle : public CShape {
    DECLARE_DYNCREATE(CCircle)
public:
    // The value 7 shows later that CreateObject really ran the constructor.
    int m_nRadius = 7;
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

class CSquare : public CShape {
    DECLARE_DYNCREATE(CSquare)
};
IMPLEMENT_DYNCREATE(CSquare, CShape)

TEST(RuntimeClass, NamesTheClassAndItsBase)
{
    EXPECT_STREQ(RUNTIME_CLASS(CCircle)->m_lpszClassName, "CCircle");
    EXPECT_EQ(RUNTIME_CLASS(CCircle)->m_pBaseClass, RUNTIME_CLASS(CShape));
    EXPECT_EQ(RUNTIME_CLASS(CCircle)->m_nObjectSize, static_cast<int>(sizeof(CCircle)));
}

TEST(RuntimeClass, IsKindOfFollowsTheBaseChainOnly)
{
    CCircle circle;
    // Asking through the base reference shows that the answer comes from the object's real class.
    const CObject& object = circle;
    EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CCmdTarget)));
    EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(object.IsKindOf(RUNTIME_CLASS(CSquare)));
    EXPECT_EQ(object.GetRuntimeClass(), RUNTIME_CLASS(CCircle));
}

TEST(RuntimeClass, CreatesDynamicClassesAndRefusesOthers)
{
    // The caller owns the new object, hence the unique_ptr.
    std::unique_ptr<CObject> created(RUNTIME_CLASS(CCircle)->CreateObject());
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_EQ(static_cast<CCircle*>(created.get())->m_nRadius, 7);

    // Refusal is a null pointer, not an exception.
    EXPECT_EQ(RUNTIME_CLASS(CShape)->CreateObject(), nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CObject)->CreateObject(), nullptr);
}

} // namespace
