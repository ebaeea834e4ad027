/*
 * Stores parameters by name and passes values on to them. add_parameter fills the set, set_value
 * finds a parameter by its exact name and gives it a value with its source, and assign_values then
 * has each parameter hand over what it holds. Values set after that last step need another call to
 * take effect.
 */
#include "omparamset.h"

#include "LibCore/omdump.h"

struct OmParamSet::Impl {
    OmPtrArray<OmParamBase> param{true};
};

OmParamSet::OmParamSet() : impl(std::make_unique<Impl>()) {}

// The Impl must exist before the assignment in the body, which writes through it.
OmParamSet::OmParamSet(const OmParamSet& other) : impl(std::make_unique<Impl>())
{
    *this = other;
}

OmParamSet& OmParamSet::operator=(const OmParamSet& other)
{
    if (this != &other) {
        impl->param = other.impl->param;
    }
    return *this;
}

OmParamSet::~OmParamSet() = default;

bool OmParamSet::operator==(const OmParamSet& other) const
{
    return impl->param == other.impl->param;
}

void OmParamSet::set_defaults(bool)
{
    impl->param.clear();
}

std::ostream& OmParamSet::dump(std::ostream& os, int indent) const
{
    OmDump d("OmParamSet", os, indent);
    for (int i = 0; i < impl->param.size(); ++i) {
        d.write_heading("impl->m_param", i);
        impl->param[i]->dump(os, indent + 1);
    }
    return os;
}

void OmParamSet::add_parameter(const OmParamBase& parameter)
{
    if (get_param_by_name(parameter.get_name()) != nullptr) {
        return;
    }
    // Copies as a plain OmParamBase whatever the caller passed, so what an option or value class
    // adds, its overrides included, is not kept in the set.
    impl->param.push_back(new OmParamBase(parameter));
}

OmParamBase* OmParamSet::get_param_by_name(const std::string& name) const
{
    for (OmParamBase* p : impl->param) {
        if (p->get_name() == name) {
            return p;
        }
    }
    return nullptr;
}

OmParamBase* OmParamSet::get_param_by_index(int index) const
{
    // With three parameters, index 3 or -1 gives null instead of reading outside the array.
    if (index < 0 || index >= impl->param.size()) {
        return nullptr;
    }
    return impl->param[index];
}

int OmParamSet::get_nparameters() const
{
    return impl->param.size();
}

void OmParamSet::set_value(const std::string& name, const std::string& value,
                           const std::string& source)
{
    // A name that is not in the set is passed over silently; callers that must know have to look
    // it up first.
    if (OmParamBase* p = get_param_by_name(name)) {
        p->set_value(value, source);
    }
}

void OmParamSet::assign_values() const
{
    for (const OmParamBase* p : impl->param) {
        p->assign_values();
    }
}

std::ostream& operator<<(std::ostream& os, const OmParamSet& set)
{
    return set.dump(os, 0);
}
