// Reads a quick note for the transaction it describes: the "$<Name>=value"
// lines, the words of every other line, and which words stand for the amount
// and the date. The quick note dialog shows the result; the reading itself
// needs no screen, so it is tested and fuzzed on its own.
#pragma once

#include "RovOzazo/ririz/finance/ommoney.h"

#include <string>
#include <utility>
#include <vector>

class OmFinNoteParser
{
public:
    // The transaction parts a word or a value can fill.
    enum E_Part : int { E_Details = 0, E_Organisation = 1, E_Date = 2, E_Amount = 3 };

    struct Result {
        // The words of the lines that are not variable lines, in note order;
        // never empty, never holding a line break.
        std::vector<std::string> m_words;
        // The word taken as the amount, or -1.
        int m_amountWord = -1;
        // The words that read as dates, in note order.
        std::vector<int> m_dateWords;
        // The values of the variable lines, each with its part, in the order
        // time, amount, details, organisation; empty values are left out.
        std::vector<std::pair<std::string, int>> m_values;

        // Whether the note names a date, by a word or a "Time" line.
        bool date_found() const;
    };

    static Result parse(const std::string& text);

    // Whether a word of a note may stand for the amount, and its value: it
    // must begin with a digit, a sign, the decimal mark or the currency
    // symbol and read as a number other than zero.
    static bool word_amount(const std::string& word, OmMoney& value);
};
