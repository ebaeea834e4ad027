// Tells whether an object changed since a chosen moment: keeps a private
// copy taken then (the baseline) and compares through the text form.
#pragma once

#include <cstdio>

class OmObject;

class OmModObject
{
public:
    OmModObject();
    OmModObject(const OmModObject& other);
    OmModObject& operator=(const OmModObject& other);
    virtual ~OmModObject();

    bool operator==(const OmModObject& other) const;
    bool operator!=(const OmModObject& other) const { return !(*this == other); }

    void set_defaults(bool full = true);

    // Starts watching the object from its present state. The object must
    // outlive this watcher or be recorded again.
    int record_baseline(OmObject* object);
    // True without a baseline, or when the object now writes other text.
    bool is_modified() const;

    virtual void print(FILE* file, int indent) const;

private:
    OmObject* m_object = nullptr;
    OmObject* m_baseline = nullptr;
};
