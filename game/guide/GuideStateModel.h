#pragma once

// One step of a guide. The guide runner starts it and polls finishTask once per frame.
class GuideStateModel {
public:
    virtual ~GuideStateModel() = default;

    bool finishTask() const { return m_finishTask; }

    virtual void StartGuide() {}
    virtual void FinishGuide() { m_finishTask = true; }

protected:
    bool m_finishTask = false;
};
