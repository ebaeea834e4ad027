// The form of the repeat-rule editor: a stack of the summary page, the day,
// time, work-day, exclusion and offset detail pages and the occurrence list.
#pragma once

#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omdurationqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omselectlistqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "LibGui/qt/widgets/omtimeselectqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWidget>

// Creates the widgets of the form and keeps pointers to them; it connects no signals and holds no
// rule data. The pointers are null until setupUi() has run. Qt parents own the widgets, so nothing
// is deleted here, and the pointers must not be used once the form is gone.
class Ui_OmDateRepeatFormQt
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    // Holds the seven pages, of which one shows at a time.
    QStackedWidget* stackedWidget = nullptr;

    // Summary.
    QWidget* summaryPage = nullptr;
    QFrame* summaryFrame = nullptr;
    QFrame* frame = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* repeatLabel = nullptr;
    QPushButton* infoButton = nullptr;
    OmComboBoxQt* repeatCombo = nullptr;
    QLabel* everyLabel = nullptr;
    // Shares the "Every" row with everyField and everyUnit. All three are created visible, so
    // choosing between them is up to the code that uses the form.
    OmDurationQt* hmsField = nullptr;
    OmLineEditQt* everyField = nullptr;
    QLabel* everyUnit = nullptr;
    QLabel* onLabel = nullptr;
    OmLineEditQt* onField = nullptr;
    QLabel* atLabel = nullptr;
    OmLineEditQt* atField = nullptr;
    QLabel* forLabel = nullptr;
    OmLineEditQt* forField = nullptr;
    QLabel* openLabel = nullptr;
    OmLineEditQt* openField = nullptr;
    QLabel* repStartLabel = nullptr;
    OmLineEditQt* repStartField = nullptr;
    QLabel* repDueLabel = nullptr;
    OmLineEditQt* repDueField = nullptr;
    QLabel* startRepLabel = nullptr;
    OmLineEditQt* startRepField = nullptr;
    QLabel* endRepLabel = nullptr;
    OmLineEditQt* endRepField = nullptr;
    QLabel* excludeLabel = nullptr;
    OmLineEditQt* excludeField = nullptr;
    // Sits below the stretching space, apart from the rows of the rule.
    QPushButton* sequenceButton = nullptr;

    // Times of day.
    QWidget* atPage = nullptr;
    QFrame* atFrame = nullptr;
    OmSelectListQt* atSelectList = nullptr;
    OmTimeSelectQt* atTimeField = nullptr;
    QPushButton* atAddButton = nullptr;
    QPushButton* atDoneButton = nullptr;

    // Days.
    QWidget* onDaysPage = nullptr;
    // Wraps the prompt and monthCombo, so that both can be hidden or shown in one step.
    QFrame* monthFrame = nullptr;
    QLabel* onDaysLabel = nullptr;
    OmComboBoxQt* monthCombo = nullptr;
    // The three lists are set up alike and stand side by side, so that one long choice of days can
    // be split over three columns.
    OmTreeWidgetQt* onDaysList1 = nullptr;
    OmTreeWidgetQt* onDaysList2 = nullptr;
    OmTreeWidgetQt* onDaysList3 = nullptr;
    QPushButton* onAddButton = nullptr;
    QPushButton* addMonthDay = nullptr;
    QPushButton* addWeekDay = nullptr;
    QPushButton* onDoneButton = nullptr;

    // Work days.
    QWidget* workdaysPage = nullptr;
    QRadioButton* workdayAnyRadio = nullptr;
    QRadioButton* workdayNextRadio = nullptr;
    QRadioButton* workdayDuringRadio = nullptr;
    QRadioButton* workdayFixedRadio = nullptr;
    OmTreeWidgetQt* timeTypeList = nullptr;
    QPushButton* workDoneButton = nullptr;

    // Exclusions.
    QWidget* excludePage = nullptr;
    OmSelectListQt* excludeList = nullptr;
    QPushButton* excludeDayButton = nullptr;
    QPushButton* excludeRangeButton = nullptr;
    QPushButton* excludeDone = nullptr;

    // Offset.
    QWidget* offsetPage = nullptr;
    QLabel* offsetTypeLabel = nullptr;
    // Holds the five radio buttons of this page as one choice. It is a plain object owned by the
    // page and takes no room in the layout.
    QButtonGroup* offsetGroup = nullptr;
    // Goes with the four fields for days, hours, minutes and seconds, an offset given as a length
    // of time.
    QRadioButton* radioHours = nullptr;
    QLabel* daysLabel = nullptr;
    QLabel* hoursLabel = nullptr;
    QLabel* minutesLabel = nullptr;
    QLabel* secondsLabel = nullptr;
    OmLineEditQt* daysField = nullptr;
    OmLineEditQt* hoursField = nullptr;
    OmLineEditQt* minutesField = nullptr;
    OmLineEditQt* secondsField = nullptr;
    // Goes with days2Field and offsetTimeField, an offset given as a number of days and a time of
    // day. Its caption is the same as that of radioHours, so tell the two apart by object, not by
    // text.
    QRadioButton* radioDays = nullptr;
    OmLineEditQt* days2Field = nullptr;
    QLabel* days2Label = nullptr;
    OmTimeSelectQt* offsetTimeField = nullptr;
    QRadioButton* radioEndLast = nullptr;
    QRadioButton* radioBlank = nullptr;
    QRadioButton* radioExpression = nullptr;
    OmLineEditQt* expressionField = nullptr;
    QPushButton* offsetDoneButton = nullptr;

    // Occurrences.
    QWidget* listPage = nullptr;
    QFrame* listFrame = nullptr;
    QLabel* label = nullptr;
    OmTextBrowserQt* naturalField = nullptr;
    QLabel* label_2 = nullptr;
    OmTextBrowserQt* expressionsField = nullptr;
    OmTreeWidgetQt* slotList = nullptr;
    QPushButton* listDoneButton = nullptr;

    // Fills an empty form and is meant to run once: a second call would overwrite the pointers
    // with a second set of widgets, while the first set stayed in the form. A name the form
    // already has is kept.
    void setupUi(QWidget* form)
    {
        if (form->objectName().isEmpty()) {
            form->setObjectName("OmDateRepeatFormQt");
        }
        form->resize(468, 504);
        form->setWindowTitle("Form");
        verticalLayout = new QVBoxLayout(form);
        verticalLayout->setObjectName("verticalLayout");
        // No margin here, so that each page decides about its own edge; the summary page sets its
        // margins to zero too.
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        stackedWidget = new QStackedWidget(form);
        stackedWidget->setObjectName("stackedWidget");
        verticalLayout->addWidget(stackedWidget);

        // The order of these calls fixes the page indexes: summary 0, times 1, days 2, work days
        // 3, exclusions 4, offset 5, list 6. The first page added becomes the current one, so the
        // form opens on the summary. Each call needs stackedWidget to exist. Switching pages by
        // widget pointer rather than by number keeps working if the order changes.
        setup_summary();
        setup_at();
        setup_days();
        setup_workdays();
        setup_exclude();
        setup_offset();
        setup_list();
    }

private:
    // Makes an empty page and appends it to the stack. The widget starts without a parent;
    // addWidget() gives it to the stack, which then owns it.
    static QWidget* page(QStackedWidget* stack, const char* name)
    {
        auto* w = new QWidget();
        w->setObjectName(name);
        stack->addWidget(w);
        return w;
    }
    // Names a widget or a layout and returns it with its own type, so the result can go straight
    // into a member. The names given match the member names, which lets code find a child by the
    // name it has here.
    template <class T> static T* named(T* widget, const char* name)
    {
        widget->setObjectName(name);
        return widget;
    }
    // Six pages have such a button, each with Esc as its shortcut. They do not compete, because Qt
    // ignores the shortcut of a button that is not visible, and the stack shows one page at a
    // time. Putting two of them on one page would make Esc ambiguous.
    static QPushButton* done_button(QWidget* parent, const char* name)
    {
        auto* b = named(new QPushButton("Done", parent), name);
        b->setShortcut(QKeySequence("Esc"));
        return b;
    }
    // The button carries an icon and no text, so the caller should give it a tooltip to say what
    // it adds.
    static QPushButton* add_icon_button(QWidget* parent, const char* name)
    {
        auto* b = named(new QPushButton(parent), name);
        b->setFlat(true);
        b->setIcon(QIcon(":/LibGui/images/32/Add.png"));
        b->setIconSize(QSize(24, 24));
        b->setMaximumWidth(32);
        return b;
    }
    // Three day lists share the page's width: no tree indentation and no
    // sideways scrolling, so the day names get what is left beside the tick.
    static void hide_header(OmTreeWidgetQt* tree)
    {
        // Besides hiding the header this also fixes the number of columns, so the caller does not
        // set it: one column for the tick and one for the name of the day.
        tree->setColumnCount(2);
        tree->header()->setVisible(false);
        tree->setRootIsDecorated(false);
        tree->setIndentation(0);
        tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    // Lays the rule out as a grid of three columns: captions in column 0, the info button alone in
    // column 1, and the fields in column 2. The pages that edit the details are built by the other
    // setup methods.
    void setup_summary()
    {
        summaryPage = page(stackedWidget, "summaryPage");
        auto* pageLayout = new QVBoxLayout(summaryPage);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        summaryFrame = named(new QFrame(summaryPage), "summaryFrame");
        pageLayout->addWidget(summaryFrame);
        auto* summaryLayout = new QVBoxLayout(summaryFrame);
        summaryLayout->setContentsMargins(0, 0, 0, 0);
        frame = named(new QFrame(summaryFrame), "frame");
        summaryLayout->addWidget(frame);
        gridLayout = named(new QGridLayout(frame), "gridLayout");
        gridLayout->setHorizontalSpacing(4);
        // Only the field column takes extra width; captions and the info button stay as narrow as
        // their contents.
        gridLayout->setColumnStretch(2, 1);

        repeatLabel = named(new QLabel("Repeat", frame), "repeatLabel");
        gridLayout->addWidget(repeatLabel, 0, 0);
        infoButton = named(new QPushButton(frame), "infoButton");
        infoButton->setFlat(true);
        infoButton->setFixedSize(24, 24);
        infoButton->setIcon(QIcon(":/LibGui/images/32/Expand.png"));
        infoButton->setToolTip("Show the dates this rule repeats on");
        gridLayout->addWidget(infoButton, 0, 1);
        repeatCombo = named(new OmComboBoxQt(frame), "repeatCombo");
        gridLayout->addWidget(repeatCombo, 0, 2);

        everyLabel = named(new QLabel("Every", frame), "everyLabel");
        gridLayout->addWidget(everyLabel, 1, 0);
        // This row is built by hand because three widgets share its one cell. The stretch at the
        // end keeps them together on the left, with the unit right behind the number.
        auto* everyLayout = new QHBoxLayout();
        everyLayout->setObjectName("everyLayout");
        hmsField = named(new OmDurationQt(frame), "hmsField");
        everyLayout->addWidget(hmsField);
        everyField = named(new OmLineEditQt(frame), "everyField");
        everyField->setMaximumWidth(60);
        everyLayout->addWidget(everyField);
        everyUnit = named(new QLabel("days", frame), "everyUnit");
        everyLayout->addWidget(everyUnit);
        everyLayout->addStretch(1);
        gridLayout->addLayout(everyLayout, 1, 2);

        // Adds one caption and its field as grid row r. The pointers come in by reference, so the
        // call fills the members themselves. It uses frame and gridLayout, which must be set
        // before the first call. A span of 2 lets a long caption run on under the info button
        // instead of widening column 0: "Start Repeating" covers columns 0 and 1, and its field
        // still lands in column 2.
        const auto row = [this](int r, QLabel*& l, const char* lname, const char* text,
                                OmLineEditQt*& f, const char* fname, int span) {
            l = named(new QLabel(text, frame), lname);
            gridLayout->addWidget(l, r, 0, 1, span);
            f = named(new OmLineEditQt(frame), fname);
            gridLayout->addWidget(f, r, 2);
        };
        row(2, onLabel, "onLabel", "On", onField, "onField", 1);
        row(3, atLabel, "atLabel", "At", atField, "atField", 1);
        atField->setPlaceholderText("The time of day");
        row(4, forLabel, "forLabel", "Only For", forField, "forField", 1);
        row(5, openLabel, "openLabel", "Open", openField, "openField", 1);
        row(6, repStartLabel, "repStartLabel", "Repeat Start", repStartField, "repStartField", 1);
        row(7, repDueLabel, "repDueLabel", "Repeat Due", repDueField, "repDueField", 1);
        row(8, startRepLabel, "startRepLabel", "Start Repeating", startRepField, "startRepField",
            2);
        row(9, endRepLabel, "endRepLabel", "Repeat Until", endRepField, "endRepField", 1);
        row(10, excludeLabel, "excludeLabel", "Exclude Dates", excludeField, "excludeField", 2);
        // Takes up spare height, so the rows stay together at the top and the sequence button in
        // row 13 moves to the bottom. Row 11 is empty and takes no height of its own.
        gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding),
                            12, 0);
        auto* sequenceLayout = new QHBoxLayout();
        sequenceLayout->addStretch(1);
        sequenceButton = named(new QPushButton("Create Sequence", frame), "sequenceButton");
        // Qt shows this text as rich text because of its tags, so a quotation mark is written as
        // &quot; and a new paragraph needs its own tags.
        sequenceButton->setToolTip(
            "<html><head/><body><p>Convert the repeats into actual instances (which can be "
            "modified individually).</p><p>NOTE: You must define a &quot;Repeat Until&quot; "
            "date for the sequence.</p></body></html>");
        sequenceLayout->addWidget(sequenceButton);
        gridLayout->addLayout(sequenceLayout, 13, 2);
    }

    // Stacks the list of chosen times above a row for adding one and a row with the Done button.
    // Only the list has a stretch factor, so it gets the extra height.
    void setup_at()
    {
        atPage = page(stackedWidget, "atPage");
        auto* layout = new QVBoxLayout(atPage);
        atFrame = named(new QFrame(atPage), "atFrame");
        auto* frameLayout = new QVBoxLayout(atFrame);
        frameLayout->setContentsMargins(0, 0, 0, 0);
        atSelectList = named(new OmSelectListQt(atFrame), "atSelectList");
        atSelectList->setColumnCount(2);
        // The labels follow the column order: the tick that removes an entry belongs to column 0
        // and the time to column 1.
        atSelectList->setHeaderLabels({"Un-tick to remove", "Select the times during the day..."});
        frameLayout->addWidget(atSelectList);
        layout->addWidget(atFrame, 1);
        auto* addRow = new QHBoxLayout();
        atTimeField = named(new OmTimeSelectQt(atPage), "atTimeField");
        addRow->addWidget(atTimeField);
        atAddButton = add_icon_button(atPage, "atAddButton");
        // Works from anywhere on the page while it shows, so a time can be added from the
        // keyboard. Qt counts Enter on the number pad as a different key, which this shortcut does
        // not cover.
        atAddButton->setShortcut(QKeySequence("Return"));
        atAddButton->setToolTip("Add the time of day");
        addRow->addWidget(atAddButton);
        addRow->addStretch(1);
        layout->addLayout(addRow);
        auto* doneRow = new QHBoxLayout();
        doneRow->addStretch(1);
        atDoneButton = done_button(atPage, "atDoneButton");
        doneRow->addWidget(atDoneButton);
        layout->addLayout(doneRow);
    }

    // Puts the prompt with the month choice on top, three day lists in the middle and the add
    // buttons at the bottom. All three add buttons are created visible, whichever kind of repeat
    // is being edited.
    void setup_days()
    {
        onDaysPage = page(stackedWidget, "onDaysPage");
        auto* layout = new QVBoxLayout(onDaysPage);
        monthFrame = named(new QFrame(onDaysPage), "monthFrame");
        auto* monthLayout = new QHBoxLayout(monthFrame);
        monthLayout->setContentsMargins(0, 0, 0, 0);
        onDaysLabel =
            named(new QLabel("Select the days to repeat on...", monthFrame), "onDaysLabel");
        // Lets a long prompt break into lines instead of forcing the page to be wider.
        onDaysLabel->setWordWrap(true);
        monthLayout->addWidget(onDaysLabel, 1);
        monthCombo = named(new OmComboBoxQt(monthFrame), "monthCombo");
        monthLayout->addWidget(monthCombo);
        layout->addWidget(monthFrame);
        auto* lists = new QHBoxLayout();
        onDaysList1 = named(new OmTreeWidgetQt(onDaysPage), "onDaysList1");
        onDaysList2 = named(new OmTreeWidgetQt(onDaysPage), "onDaysList2");
        onDaysList3 = named(new OmTreeWidgetQt(onDaysPage), "onDaysList3");
        // The braces copy the pointers, so all three lists must be created before this loop. Equal
        // treatment in the layout gives them equal shares of the width.
        for (OmTreeWidgetQt* list : {onDaysList1, onDaysList2, onDaysList3}) {
            hide_header(list);
            lists->addWidget(list);
        }
        layout->addLayout(lists, 1);
        auto* buttons = new QHBoxLayout();
        onAddButton = add_icon_button(onDaysPage, "onAddButton");
        onAddButton->setToolTip("Add a date");
        buttons->addWidget(onAddButton);
        addMonthDay = named(new QPushButton("Add Month/Day", onDaysPage), "addMonthDay");
        buttons->addWidget(addMonthDay);
        addWeekDay = named(new QPushButton("Add Week/Day", onDaysPage), "addWeekDay");
        buttons->addWidget(addWeekDay);
        buttons->addStretch(1);
        onDoneButton = done_button(onDaysPage, "onDoneButton");
        buttons->addWidget(onDoneButton);
        layout->addLayout(buttons);
    }

    // Offers four ways to treat work days, from no restriction to work days only, above a list of
    // time types.
    void setup_workdays()
    {
        workdaysPage = page(stackedWidget, "workdaysPage");
        auto* layout = new QVBoxLayout(workdaysPage);
        workdayAnyRadio =
            named(new QRadioButton("Repeat on any day", workdaysPage), "workdayAnyRadio");
        workdayNextRadio =
            named(new QRadioButton("Repeat on a work day or the next available day", workdaysPage),
                  "workdayNextRadio");
        workdayDuringRadio =
            named(new QRadioButton("Repeat if that period contains a work day", workdaysPage),
                  "workdayDuringRadio");
        workdayFixedRadio =
            named(new QRadioButton("Repeat on a day ONLY if it is a work day", workdaysPage),
                  "workdayFixedRadio");
        // The four buttons have the same parent, so Qt lets only one be checked at a time without
        // a button group. None is checked here; the code that loads a rule has to choose one.
        for (QRadioButton* r :
             {workdayAnyRadio, workdayNextRadio, workdayDuringRadio, workdayFixedRadio}) {
            layout->addWidget(r);
        }
        timeTypeList = named(new OmTreeWidgetQt(workdaysPage), "timeTypeList");
        timeTypeList->setColumnCount(1);
        timeTypeList->setHeaderLabels({"Work day where this time is available..."});
        layout->addWidget(timeTypeList, 1);
        auto* doneRow = new QHBoxLayout();
        doneRow->addStretch(1);
        workDoneButton = done_button(workdaysPage, "workDoneButton");
        doneRow->addWidget(workDoneButton);
        layout->addLayout(doneRow);
    }

    // Follows the layout of the page for times: a list with ticks that takes the extra height,
    // then one row of buttons that add a day or a range.
    void setup_exclude()
    {
        excludePage = page(stackedWidget, "excludePage");
        auto* layout = new QVBoxLayout(excludePage);
        excludeList = named(new OmSelectListQt(excludePage), "excludeList");
        excludeList->setColumnCount(2);
        excludeList->setHeaderLabels({"Un-tick to remove", "Exclude these dates"});
        layout->addWidget(excludeList, 1);
        auto* buttons = new QHBoxLayout();
        excludeDayButton = named(new QPushButton("Exclude Day", excludePage), "excludeDayButton");
        buttons->addWidget(excludeDayButton);
        excludeRangeButton =
            named(new QPushButton("Exclude Range", excludePage), "excludeRangeButton");
        buttons->addWidget(excludeRangeButton);
        buttons->addStretch(1);
        excludeDone = done_button(excludePage, "excludeDone");
        // In a dialog this makes Enter press Done as well as Esc. The other Done buttons of the
        // form do not set it.
        excludeDone->setDefault(true);
        buttons->addWidget(excludeDone);
        layout->addLayout(buttons);
    }

    // Builds five alternatives from top to bottom, the fields of each directly below its radio
    // button. The caption at the top is only a starting text for the page; offsetTypeLabel is kept
    // as a member so that it can be changed.
    void setup_offset()
    {
        offsetPage = page(stackedWidget, "offsetPage");
        auto* layout = new QVBoxLayout(offsetPage);
        offsetTypeLabel = named(new QLabel("Start After set to...", offsetPage), "offsetTypeLabel");
        layout->addWidget(offsetTypeLabel);
        offsetGroup = new QButtonGroup(offsetPage);
        offsetGroup->setObjectName("offsetGroup");
        radioHours = named(new QRadioButton("Before the due date...", offsetPage), "radioHours");
        layout->addWidget(radioHours);
        auto* grid = new QGridLayout();
        // The left margin of 20 indents the fields, which shows that they belong to the radio
        // button above them.
        grid->setContentsMargins(20, 0, 0, 0);
        // Each row holds the label's object name, the text shown and the field's object name. Row
        // i must describe the same unit as entry i of labels and fields below, or a member would
        // end up with another unit's widget.
        const char* names[4][3] = {{"daysLabel", "Days", "daysField"},
                                   {"hoursLabel", "Hours", "hoursField"},
                                   {"minutesLabel", "Minutes", "minutesField"},
                                   {"secondsLabel", "Seconds", "secondsField"}};
        // These are addresses of the members, so the loop can store each new widget in the form
        // itself.
        QLabel** labels[4] = {&daysLabel, &hoursLabel, &minutesLabel, &secondsLabel};
        OmLineEditQt** fields[4] = {&daysField, &hoursField, &minutesField, &secondsField};
        // For i = 1, hoursLabel gets the text "Hours" at row 0, column 1, and hoursField goes
        // below it at row 1, column 1, with "Hours" as its placeholder.
        for (int i = 0; i < 4; ++i) {
            *labels[i] = named(new QLabel(names[i][1], offsetPage), names[i][0]);
            grid->addWidget(*labels[i], 0, i);
            *fields[i] = named(new OmLineEditQt(offsetPage), names[i][2]);
            (*fields[i])->setPlaceholderText(names[i][1]);
            grid->addWidget(*fields[i], 1, i);
        }
        layout->addLayout(grid);
        radioDays = named(new QRadioButton("Before the due date...", offsetPage), "radioDays");
        layout->addWidget(radioDays);
        auto* daysRow = new QHBoxLayout();
        daysRow->setContentsMargins(20, 0, 0, 0);
        days2Field = named(new OmLineEditQt(offsetPage), "days2Field");
        days2Field->setPlaceholderText("Days");
        days2Field->setMaximumWidth(60);
        daysRow->addWidget(days2Field);
        // The row reads as a phrase, such as "2 days at" followed by the time; the space at the
        // end keeps the words off the time field.
        days2Label = named(new QLabel("days at ", offsetPage), "days2Label");
        daysRow->addWidget(days2Label);
        offsetTimeField = named(new OmTimeSelectQt(offsetPage), "offsetTimeField");
        daysRow->addWidget(offsetTimeField);
        daysRow->addStretch(1);
        layout->addLayout(daysRow);
        radioEndLast = named(new QRadioButton("End of last repeat", offsetPage), "radioEndLast");
        layout->addWidget(radioEndLast);
        radioBlank = named(new QRadioButton("Left blank", offsetPage), "radioBlank");
        layout->addWidget(radioBlank);
        radioExpression =
            named(new QRadioButton("(Advanced) expression", offsetPage), "radioExpression");
        layout->addWidget(radioExpression);
        expressionField = named(new OmLineEditQt(offsetPage), "expressionField");
        layout->addWidget(expressionField);
        // No ids are passed, so Qt hands out negative ones starting at -2: radioHours gets -2,
        // radioDays -3, and radioExpression -6. They depend on the order of this list, so compare
        // the checked button by pointer instead.
        for (QRadioButton* r : {radioHours, radioDays, radioEndLast, radioBlank, radioExpression}) {
            offsetGroup->addButton(r);
        }
        // Collects the spare height here, as no widget on this page is given a stretch factor.
        layout->addStretch(1);
        auto* doneRow = new QHBoxLayout();
        doneRow->addStretch(1);
        offsetDoneButton = done_button(offsetPage, "offsetDoneButton");
        doneRow->addWidget(offsetDoneButton);
        layout->addLayout(doneRow);
    }

    // Shows the rule in three forms from top to bottom: in words, as an expression and as the
    // times it yields. The two text fields are capped in height, so the list of times gets the
    // rest of the page.
    void setup_list()
    {
        listPage = page(stackedWidget, "listPage");
        auto* layout = new QVBoxLayout(listPage);
        listFrame = named(new QFrame(listPage), "listFrame");
        auto* frameLayout = new QVBoxLayout(listFrame);
        frameLayout->setContentsMargins(0, 0, 0, 0);
        label = named(new QLabel("Repeat details...", listFrame), "label");
        frameLayout->addWidget(label);
        naturalField = named(new OmTextBrowserQt(listFrame), "naturalField");
        // Two lines of text (start and end) without a scroll bar.
        naturalField->setMaximumHeight(64);
        frameLayout->addWidget(naturalField);
        label_2 = named(new QLabel("Repeat expression...", listFrame), "label_2");
        frameLayout->addWidget(label_2);
        expressionsField = named(new OmTextBrowserQt(listFrame), "expressionsField");
        // Same limit as the field above, so that the two text boxes look alike; longer text has to
        // be scrolled.
        expressionsField->setMaximumHeight(64);
        frameLayout->addWidget(expressionsField);
        slotList = named(new OmTreeWidgetQt(listFrame), "slotList");
        slotList->setColumnCount(1);
        slotList->setHeaderLabels({"Repeat Times"});
        // The stretch factor gives the list the frame's extra height, and the frame in turn has
        // one in the page's layout. Both are needed for the list to grow with the window.
        frameLayout->addWidget(slotList, 1);
        layout->addWidget(listFrame, 1);
        auto* doneRow = new QHBoxLayout();
        doneRow->addStretch(1);
        listDoneButton = done_button(listPage, "listDoneButton");
        doneRow->addWidget(listDoneButton);
        layout->addLayout(doneRow);
    }
};
