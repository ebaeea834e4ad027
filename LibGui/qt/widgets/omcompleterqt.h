// The choice list behind a line edit: the texts that the completion pop-up
// filters while the user types (case-insensitive, anywhere in the text).
#pragma once

#include <QCompleter>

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
    void load_choices(const std::vector<std::string>& choices);
    // The choices holding text (any case); all for an empty text.
    std::vector<std::string> get_choices(const std::string& text) const;
    int get_nchoices() const { return static_cast<int>(m_choices.size()); }
    bool get_showall() const { return m_showAll; }
    void set_showall(bool on) { m_showAll = on; }

private:
    std::vector<std::string> m_choices;
    bool m_showAll = false;
};

// Appends the trimmed text when it is not empty and not in the list yet.
void add_string(std::vector<std::string>& list, std::string& text);
// Adds each piece of text between separator bytes with add_string.
void split_string(std::vector<std::string>& list, const std::string& text,
                  const std::string& separators);
