// The memo of one database read: the records of a file mostly share their
// create time, and its text is read once per read rather than once per
// record. OmDatabase::read holds one while it reads its records.
#pragma once

class OmDBReadMemo
{
public:
    // Arms the memo on this thread; the outermost one forgets it on leaving.
    OmDBReadMemo();
    ~OmDBReadMemo();
    OmDBReadMemo(const OmDBReadMemo&) = delete;
    OmDBReadMemo& operator=(const OmDBReadMemo&) = delete;
};
