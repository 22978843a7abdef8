#pragma once

// The busy cursor over the program while an action works on a large amount
// of data (a load, a save, a calculation, a listing), as desktop programs
// show it; the ordinary cursor comes back when the object goes, on every way
// out of the action, failures included, or earlier with end(), before a box
// or dialog the user has to answer.
//   { BusyCursor busy; work(); }   → busy during work(), ordinary after
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

    // The ordinary cursor again; once only, later calls do nothing.
    void end();

private:
    bool busy_ = true;
};
