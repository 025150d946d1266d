#pragma once
// Records what long work tells the busy view (common/wait_cursor.h) while the recorder lives.

#include "common/wait_cursor.h"

class BusyRecorder : public TBusyView {
public:
    BusyRecorder() { SetBusyView(this); }
    ~BusyRecorder() override { SetBusyView(nullptr); }
    BusyRecorder(const BusyRecorder&) = delete;
    BusyRecorder& operator=(const BusyRecorder&) = delete;

    bool Begin() override {
        ++begun;
        ++depth;
        return true;
    }
    void End() override { --depth; }
    bool Shown() const override { return depth > 0; }

    int begun = 0; // busy times begun
    int depth = 0; // busy times not yet ended
};
