// A reference element kind kept for the renderer's reference slot; nothing
// in the system builds one.
#pragma once

#include "ommarkupelement.h"

class OmMarkupReference : public OmMarkupElement
{
public:
    OmMarkupReference() : OmMarkupElement(true) {}
};
