// The offline view's clock, replaced for as long as this lives: it keeps
// the waits the view asks for instead of waiting them, and lets the test
// end a wait at once by sending the window the timer's message, which then
// takes the window's own way to the view.
#pragma once

#include <windows.h>

#include <vector>

#include "ui/OfflineView.h"

class RecordingRetryClock : public RetryClock {
public:
    RecordingRetryClock() : m_previous(SetRetryClock(this)) {}
    ~RecordingRetryClock() override { SetRetryClock(m_previous); }
    RecordingRetryClock(const RecordingRetryClock&) = delete;
    RecordingRetryClock& operator=(const RecordingRetryClock&) = delete;

    void Start(HWND hWnd, UINT_PTR id, UINT delayMs) override {
        m_hWnd = hWnd;
        m_id = id;
        m_waits.push_back(delayMs);
        m_bRunning = true;
    }
    void Stop(HWND, UINT_PTR) override {
        m_bRunning = false;
        ++m_nStops;
    }

    // Every wait asked for, in order.
    const std::vector<UINT>& Waits() const { return m_waits; }
    bool IsRunning() const { return m_bRunning; }
    int Stops() const { return m_nStops; }
    // The wait that runs is over now.
    void Elapse() {
        if (!m_bRunning) return;
        m_bRunning = false;
        ::SendMessageW(m_hWnd, WM_TIMER, m_id, 0);
    }

private:
    RetryClock* m_previous;
    HWND m_hWnd = nullptr;
    UINT_PTR m_id = 0;
    std::vector<UINT> m_waits;
    bool m_bRunning = false;
    int m_nStops = 0;
};
