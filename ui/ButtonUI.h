// A label with a picture per state that sends "click" to its window.
#pragma once

#include "ui/LabelUI.h"

class CButtonUI : public CLabelUI {
public:
    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* pstrName) override;
    bool IsKeyboardFocusable() const override { return true; }

    void SetNormalImage(const wchar_t* pStrImage);
    void SetHotImage(const wchar_t* pStrImage);
    void SetPushedImage(const wchar_t* pStrImage);
    // Shown while the button has the focus and the window shows focus cues;
    // without one the toolkit draws its own cue.
    void SetFocusedImage(const wchar_t* pStrImage);

    // Sends "click" to the window, as a mouse click or Space/Enter would.
    bool Activate() override;
    // Screen readers hear of a button that comes or goes.
    void SetVisible(bool bVisible = true) override;

    void SetAttribute(const wchar_t* pstrName, const wchar_t* pstrValue) override;
    void DoEvent(TEventUI& event) override;
    void PaintStatusImage(HDC hDC) override;

    bool IsHot() const { return m_bHot; }
    bool IsPushed() const { return m_bPushed; }

protected:
    bool m_bHot = false;
    bool m_bPushed = false;    // drawn pushed: pressed here and pointer inside
    bool m_bCaptured = false;  // pressed here, not yet released
    CDuiString m_sNormalImage;
    CDuiString m_sHotImage;
    CDuiString m_sPushedImage;
    CDuiString m_sFocusedImage;
};
