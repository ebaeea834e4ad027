// The class a member-function slot belongs to, for the openers whose answer
// goes to a slot of the caller: the receiver must be of that class.
#pragma once

template <class T> struct OmSlotClass {
};

template <class R, class... A> struct OmSlotClass<void (R::*)(A...)> {
    using type = R;
};

template <class R, class... A> struct OmSlotClass<void (R::*)(A...) const> {
    using type = R;
};

template <class T> using OmSlotClass_t = typename OmSlotClass<T>::type;
