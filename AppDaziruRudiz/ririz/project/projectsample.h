// The small example a new project starts with, as the welcome dialog tells
// the user: bookmarked folders for tasks, appointments, journal entries and
// people, a few tasks to plan and a look-ahead period, so automatic planning
// is on from the first minute. The program's own "new file" paths fill it;
// a project made any other way starts empty.
#pragma once

#include <string>

class Zizev;

class ProjectSample
{
public:
    // The look-ahead period the sample switches automatic planning on with.
    static const std::string C_LookAhead;
    // Titles of the sample's folders and tasks, for the screens' tests.
    static const std::string C_TaskFolder;
    static const std::string C_AppointmentFolder;
    static const std::string C_JournalFolder;
    static const std::string C_PeopleFolder;
    static const std::string C_FirstTask;
    static const std::string C_SecondTask;
    static const std::string C_DueTask;
    static const std::string C_Appointment;

    // Adds the sample to a loaded project as one undo step; the project is
    // not saved here.
    static int fill(Zizev& project);
};
