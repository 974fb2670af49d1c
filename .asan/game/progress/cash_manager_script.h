#pragma once
// The cash shown in the top bar, and the one-time import of the cash kept by older versions
// under "coins". Parts that change the cash call SetTotalCurrencyFunction through `instance`
// when it exists.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace game {

struct PrefrencesManager;

class CashManagerScript : public engine::Behaviour {
  public:
    CashManagerScript();

    static engine::Ref<CashManagerScript> instance;

    engine::Ref<engine::Text> topbarCashText;
    PrefrencesManager* playerPrefsManager;

    void Awake() override;
    // Shows the balance in the top bar, then saves the record.
    void SetTotalCurrencyFunction();
    // Replaces the balance with the older "coins" value when that key exists, then saves.
    void SetCoinsValueOneTime();
};

}  // namespace game
