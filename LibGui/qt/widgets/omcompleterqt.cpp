/*
 * Holds the choices twice: as strings in m_choices for lookups from code, and in a string list
 * model for Qt's pop-up. A source set in place of a list is run once, by the first method that
 * needs the choices, which is why the members it fills are mutable and the reading methods are
 * const.
 */
#include "omcompleterqt.h"

#include "LibCore/omdump.h"
#include "LibCore/textstr/number.h"
#include "LibCore/textstr/whitespace.h"

#include <QStringListModel>

#include <algorithm>

OmCompleterQt::OmCompleterQt(QObject* parent)
    : QCompleter(new QStringListModel(QStringList()), parent)
{
    // The model belongs to the completer.
    model()->setParent(this);
    set_defaults(true);
}

OmCompleterQt::OmCompleterQt(const OmCompleterQt& other)
    : QCompleter(static_cast<QObject*>(nullptr))
{
    // Assignment copies neither the case setting nor the filter mode, so they are set here first.
    set_defaults(true);
    *this = other;
}

OmCompleterQt& OmCompleterQt::operator=(const OmCompleterQt& other)
{
    if (this != &other) {
        m_choices = other.m_choices;
        m_source = other.m_source;
        m_showAll = other.m_showAll;
    }
    // On a copy, which has no string list model, this call does nothing and lookups use m_choices
    // alone.
    load_choices(m_choices);
    return *this;
}

bool OmCompleterQt::operator==(const OmCompleterQt& other) const
{
    // Both sides fetch their waiting choices first, so the lists compared are the real ones;
    // comparing can therefore be as slow as gathering them.
    take_choices();
    other.take_choices();
    return m_choices == other.m_choices && m_showAll == other.m_showAll;
}

void OmCompleterQt::set_defaults(bool)
{
    m_choices.clear();
    setCaseSensitivity(Qt::CaseInsensitive);
    setFilterMode(Qt::MatchContains);
    m_showAll = false;
}

void OmCompleterQt::set_choices(const std::vector<std::string>& choices)
{
    // Drops a waiting source, which would otherwise replace this list at the next lookup.
    m_source = nullptr;
    m_choices = choices;
    load_choices(m_choices);
}

void OmCompleterQt::set_choice_source(std::function<std::vector<std::string>()> source)
{
    // Old choices are removed at once, from the pop-up's model too, so none are offered while the
    // new source waits.
    m_choices.clear();
    load_choices(m_choices);
    m_source = std::move(source);
}

void OmCompleterQt::take_choices() const
{
    if (!m_source) {
        return;
    }
    // The source is taken out of the member before it runs, so a call that comes back here during
    // the run finds none and does not start it again.
    const auto source = std::move(m_source);
    m_source = nullptr;
    m_choices = source();
    load_choices(m_choices);
}

int OmCompleterQt::get_nchoices() const
{
    take_choices();
    return static_cast<int>(m_choices.size());
}

void OmCompleterQt::load_choices(const std::vector<std::string>& choices) const
{
    auto* list = qobject_cast<QStringListModel*>(model());
    if (list == nullptr) {
        return;
    }
    QStringList texts;
    for (const std::string& c : choices) {
        texts << QString::fromUtf8(c.c_str());
    }
    list->setStringList(texts);
}

std::vector<std::string> OmCompleterQt::get_choices(const std::string& text) const
{
    take_choices();
    std::vector<std::string> out;
    for (const std::string& c : m_choices) {
        if (text.empty() || om_find_nocase(text, c) != std::string::npos) {
            out.push_back(c);
        }
    }
    return out;
}

std::ostream& OmCompleterQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmCompleterQt", os, indent);
    // get_nchoices comes first and fetches waiting choices, so m_choices[i] is read from the
    // filled list.
    for (int i = 0; i < get_nchoices(); ++i) {
        d.add("m_choices", m_choices[i], i);
    }
    d.add("m_showAll", m_showAll);
    return d.write();
}

// Trims the caller's string in place, even when nothing is appended.
void add_string(std::vector<std::string>& list, std::string& text)
{
    om_elim_whitespace(text, false, false, true, true);
    if (!text.empty() && std::find(list.begin(), list.end(), text) == list.end()) {
        list.push_back(text);
    }
}

// Splitting "a,b,,a" at "," gives a and b: the empty piece and the repeated a are dropped by
// add_string.
void split_string(std::vector<std::string>& list, const std::string& text,
                  const std::string& separators)
{
    std::string piece;
    for (char c : text) {
        if (separators.find(c) != std::string::npos) {
            add_string(list, piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    // The last piece has no separator after it and is added here.
    add_string(list, piece);
}
