#include "omdateexp.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "omdate.h"
#include "omdatedetails.h"
#include "omdateutils.h"

#include <algorithm>
#include <ostream>

struct OmDateExp::Work {
    long used = 0;
    bool exhausted() const { return used >= C_WorkBudget; }
};

void OmDateExp::set_defaults(bool)
{
    m_term.clear();
    m_relative.clear();
}

void OmDateExp::add_term(OmDateExpTerm::E_Type type, int value, const std::string& tag)
{
    add_term(OmDateExpTerm(type, value, tag));
}

void OmDateExp::add_term(const OmDateExpTerm& term)
{
    if (term.get_type() == OmDateExpTerm::Relative) {
        m_relative = term.get_tag();
    }
    m_term.push_back(term);
}

void OmDateExp::add_exp(const OmDateExp& other)
{
    for (const OmDateExpTerm& t : other.m_term) {
        add_term(t);
    }
}

OmDate OmDateExp::apply(const OmDate& base, const OmRepeatConfig* config, bool* gave_up) const
{
    OmDateDetails fields;
    if (base.is_ok()) {
        fields.set_date(base, OmDate::C_OriginalTime);
    } else {
        fields.set_date(OmDateUtils::now(), OmDate::C_DefaultTime);
    }
    Work work;
    const OmDate result = evaluate(fields, config, 0, size(), work, 0);
    if (gave_up != nullptr) {
        *gave_up = work.exhausted();
    }
    return result;
}

OmDate OmDateExp::evaluate(const OmDateDetails& fields, const OmRepeatConfig* config, int first,
                           int last) const
{
    Work work;
    return evaluate(fields, config, first, last, work, 0);
}

OmDate OmDateExp::evaluate(const OmDateDetails& fields, const OmRepeatConfig* config, int first,
                           int last, Work& work, int depth) const
{
    OmDateDetails w(fields);
    // The start is needed only for a day that is not a working day: kept as
    // fields, which give it again since recalculating them twice changes
    // nothing.
    w.recalculate();
    const OmDateDetails start_fields(w);
    last = std::min(last, size());
    int passes = C_MaxPasses;
    int i = std::max(first, 0);
    while (i < last && !work.exhausted()) {
        const OmDateExpTerm& term = m_term[static_cast<std::size_t>(i)];
        if (term.get_type() == OmDateExpTerm::GroupStart) {
            i = group(w, config, i, last, work, depth);
            continue;
        }
        ++work.used;
        const int r = term.apply(w, config, work.used, C_WorkBudget);
        if (r == OmErrC_okNotFinished) {
            // A day that is not a working day: run the range again from
            // where it ended, as long as the date keeps moving on.
            OmDateDetails start(start_fields);
            if (start.get_date(OmDate::C_OriginalTime) < w.get_date(OmDate::C_OriginalTime) &&
                --passes > 0) {
                i = std::max(first, 0);
                continue;
            }
            // No working day in reach: the rest of the evaluation is spent.
            work.used = C_WorkBudget;
            break;
        }
        ++i;
    }
    return w.get_date(OmDate::C_OriginalTime);
}

int OmDateExp::group(OmDateDetails& w, const OmRepeatConfig* config, int index, int last,
                     Work& work, int depth) const
{
    std::vector<std::pair<int, int>> segments;
    int nesting = 0;
    int s = index + 1;
    int k = index + 1;
    for (; k < last; ++k) {
        const OmDateExpTerm::E_Type type = m_term[static_cast<std::size_t>(k)].get_type();
        if (type == OmDateExpTerm::GroupStart) {
            ++nesting;
        } else if (type == OmDateExpTerm::GroupEnd) {
            if (nesting == 0) {
                break;
            }
            --nesting;
        } else if (type == OmDateExpTerm::GroupOr && nesting == 0) {
            if (s < k) {
                segments.emplace_back(s, k);
            }
            s = k + 1;
        }
    }
    if (k > s) {
        segments.emplace_back(s, k);
    }
    // Groups nested deeper than the limit give no alternative.
    if (depth >= C_MaxGroupDepth) {
        return k;
    }
    const OmDate before = w.get_date(OmDate::C_OriginalTime);
    for (const auto& seg : segments) {
        if (work.exhausted()) {
            break;
        }
        const OmDate result = evaluate(w, config, seg.first, seg.second, work, depth + 1);
        if (result > before) {
            w.set_date(result, OmDate::C_OriginalTime);
            break;
        }
    }
    return k;
}

std::string OmDateExp::to_string() const
{
    using T = OmDateExpTerm;
    std::string text;
    const int n = size();
    auto type_at = [this, n](int k) {
        return k >= 0 && k < n ? m_term[static_cast<std::size_t>(k)].get_type() : T::NoTerm;
    };
    // A time of day read from "h:mm[:ss[.f]]" sets the hour, minute, second
    // and microsecond together, so only those four in a row are written in
    // that form, and only with values that form reads (no sign, at most six
    // fraction digits); any other of these terms is written with its own
    // word, or reading it back would set fields it never set.
    auto value_at = [this](int k) { return m_term[static_cast<std::size_t>(k)].get_value(); };
    auto time_starts_at = [&type_at, &value_at](int k) {
        return type_at(k) == T::SetHour && type_at(k + 1) == T::SetMinute &&
               type_at(k + 2) == T::SetSecond && type_at(k + 3) == T::SetMicro &&
               value_at(k) >= 0 && value_at(k + 1) >= 0 && value_at(k + 2) >= 0 &&
               value_at(k + 3) >= 0 && value_at(k + 3) <= 999999;
    };
    int time_end = -1; // the end of the time being written
    for (int i = 0; i < n; ++i) {
        T::E_Type previous = type_at(i - 1);
        T::E_Type next = type_at(i + 1);
        if (time_starts_at(i)) {
            time_end = i + 4;
        } else if (i >= time_end) {
            const T::E_Type type = type_at(i);
            if (type == T::SetHour) {
                next = T::NoTerm;
            } else if (type == T::SetMinute || type == T::SetSecond || type == T::SetMicro) {
                previous = T::NoTerm;
            }
        }
        text += m_term[static_cast<std::size_t>(i)].to_string(previous, next);
    }
    return text;
}

std::ostream& OmDateExp::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDateExp", os, indent);
    d.add_entry("m_relative", m_relative);
    for (std::size_t i = 0; i < m_term.size(); ++i) {
        d.write_heading("m_term", static_cast<int>(i));
        m_term[i].dump(d.get_stream(), d.get_indent() + 1);
    }
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmDateExp& exp)
{
    return exp.dump(os, 0);
}
