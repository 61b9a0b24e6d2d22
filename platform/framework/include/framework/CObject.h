// Run-time classes: every framework class can name its class and its base,
// test whether an object is of a class or derived from it (IsKindOf), and a
// class declared dynamically creatable can be built from its CRuntimeClass
// alone, which is how a document template makes its document, frame and view.
//
//   class COmbreloDoc : public CDocument {
//       DECLARE_DYNCREATE(COmbreloDoc)
//       ...
//   };
//   IMPLEMENT_DYNCREATE(COmbreloDoc, CDocument)    // in the .cpp
//
//   RUNTIME_CLASS(COmbreloDoc)->CreateObject()     // a new COmbreloDoc
#pragma once

#include "kernel/wintypes.h"

class CObject;
class CArchive;

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    CObject* (*m_pfnCreateObject)(); // null: not dynamically creatable
    const CRuntimeClass* m_pBaseClass;

    // A new object of this class, or null when the class is not creatable.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* pClass) const;
    virtual void Serialize(CArchive& ar);

    static const CRuntimeClass classCObject;

protected:
    CObject() = default;

private:
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)               \
public:                                           \
    static const CRuntimeClass class##class_name; \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
public:                               \
    static CObject* CreateObject();

#define OMBRELO_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, pfnNew)                              \
    const CRuntimeClass class_name::class##class_name                                                    \
        = { #class_name, static_cast<int>(sizeof(class_name)), pfnNew, RUNTIME_CLASS(base_class_name) }; \
    const CRuntimeClass* class_name::GetRuntimeClass() const                                             \
    {                                                                                                    \
        return RUNTIME_CLASS(class_name);                                                                \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    OMBRELO_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    CObject* class_name::CreateObject()                  \
    {                                                    \
        return new class_name;                           \
    }                                                    \
    OMBRELO_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, &class_name::CreateObject)
