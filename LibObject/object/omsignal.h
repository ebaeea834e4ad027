// Signals of the object signal system. A signal is named by its address
// (normally a class constant of the sending class); the kind says what the
// connected members receive: nothing, an int or an object pointer.
#pragma once

#include <iosfwd>

class OmSignal
{
public:
    OmSignal() = default;
    OmSignal(const OmSignal&) {}
    OmSignal& operator=(const OmSignal&) { return *this; }
    virtual ~OmSignal();

    // Signals are told apart only by address.
    bool operator==(const OmSignal&) const { return true; }
    virtual std::ostream& dump(std::ostream& os, int indent) const;
};

class OmSignalVoid : public OmSignal
{
public:
    std::ostream& dump(std::ostream& os, int indent) const override;
};

class OmSignalInt : public OmSignal
{
public:
    std::ostream& dump(std::ostream& os, int indent) const override;
};

class OmSignalObject : public OmSignal
{
public:
    std::ostream& dump(std::ostream& os, int indent) const override;
};
