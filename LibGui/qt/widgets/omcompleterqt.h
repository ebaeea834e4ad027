// The choice list behind a line edit: the texts that the completion pop-up
// filters while the user types (case-insensitive, anywhere in the text).
#pragma once

#include <QCompleter>

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

class OmCompleterQt : public QCompleter
{
    Q_OBJECT
public:
    explicit OmCompleterQt(QObject* parent = nullptr);
    // A copy serves only as a choice list: it has no model of its own.
    OmCompleterQt(const OmCompleterQt& other);
    OmCompleterQt& operator=(const OmCompleterQt& other);
    bool operator==(const OmCompleterQt& other) const;

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    void set_defaults(bool all);
    void set_choices(const std::vector<std::string>& choices);
    // The choices are asked of the source only when they are first needed:
    // when the user edits the field, or they are asked for here. Gathered
    // from a large database, they cost more than opening the form.
    void set_choice_source(std::function<std::vector<std::string>()> source);
    // Asks the source, if one is waiting, and loads what it gives.
    void take_choices() const;
    void load_choices(const std::vector<std::string>& choices) const;
    // The choices holding text (any case); all for an empty text.
    std::vector<std::string> get_choices(const std::string& text) const;
    int get_nchoices() const;
    bool get_showall() const { return m_showAll; }
    void set_showall(bool on) { m_showAll = on; }

private:
    mutable std::vector<std::string> m_choices;
    mutable std::function<std::vector<std::string>()> m_source;
    bool m_showAll = false;
};

// Appends the trimmed text when it is not empty and not in the list yet.
void add_string(std::vector<std::string>& list, std::string& text);
// Adds each piece of text between separator bytes with add_string.
void split_string(std::vector<std::string>& list, const std::string& text,
                  const std::string& separators);
