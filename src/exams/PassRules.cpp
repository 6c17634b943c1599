#include "exams/PassRules.h"

#include "platform/runtime/VbRuntime.h"

namespace exams {

namespace {

struct PassRuleSpec {
    PassRule rule;
    bool needsMaximumRow;    // without a maximum row the rule is not applied
    bool zeroFailsAlways;    // a mark of 0 fails, whatever the maximum
    bool zeroFailsWithMax;   // a mark of 0 fails when the maximum is not 0
    bool bothZeroFail;       // mark and maximum both 0 fail
    double fraction;         // below this share of the maximum fails (0: no share test)
};

constexpr PassRuleSpec kPassRules[] = {
    {PassRule::LanguageSubject, true, false, true, false, 0.3},
    {PassRule::LanguageGroup, false, false, true, true, 0.35},
    {PassRule::CoreTheory, true, true, true, true, 0.3},
    {PassRule::CorePractical, true, false, false, false, 0.3},
    {PassRule::SmsTheory, true, false, true, false, 0.26666},
    {PassRule::CoreZero, false, true, true, true, 0.0},
    {PassRule::CoreGroup, false, false, true, true, 0.35},
};

const PassRuleSpec& passRuleSpec(PassRule rule) {
    for (const PassRuleSpec& spec : kPassRules)
        if (spec.rule == rule) return spec;
    return kPassRules[0];
}

}  // namespace

bool FailsPassRule(PassRule rule, qint32 mark, qint32 maximum, bool hasMaximumRow) {
    const PassRuleSpec& spec = passRuleSpec(rule);
    if (spec.needsMaximumRow && !hasMaximumRow) return false;
    if (mark == 0 && maximum == 0) return spec.bothZeroFail || spec.zeroFailsAlways;
    if (mark == 0) return spec.zeroFailsAlways || spec.zeroFailsWithMax;
    if (maximum == 0) return false;  // no ratio
    return spec.fraction > 0 && static_cast<double>(mark) / static_cast<double>(maximum) < spec.fraction;
}

qint32 WholeMark(const QString& text) { return vb::CLng(vb::Val(text)); }
qint32 WholeMark(double value) { return vb::CLng(value); }

}  // namespace exams
