// The refresh deferral: the refreshes asked for while it holds become one, at
// the end of the outermost deferral.
#include <QtTest>
#include <stdexcept>

#include "ui/WizardPage.h"

namespace {

// A page host that counts the refreshes it runs.
class TCountingHost : public TPageHost {
public:
  // Counts the refreshes that really ran, so each test tells a held ask from one that was carried
  // out.
  int Refreshes = 0;
  // A reference can't be null like the pointers below, so an unexpected call throws.
  TCharacter& PageCharacter() override { throw std::logic_error("no character here"); }
  TTrainedClass* CurrentClass() override { return nullptr; }
  void RefreshCharacter() override {
    // A held ask leaves here before the count; one made outside a deferral goes on to it.
    if (RefreshHeld()) return;
    ++Refreshes;
  }
  bool Updating() const override { return RefreshHolding(); }
  void RefreshClassSelector() override {}
  void ShowStatus(const QString&) override {}
  QWidget* DialogParent() override { return nullptr; }
  void ShowPage(TPageId) override {}
  TWizardPage* Page(TPageId) override { return nullptr; }
  void RunGuarded(const std::function<void()>& command) override { command(); }
};

}  // namespace

class TestRefreshDeferral : public QObject {
  Q_OBJECT

private slots:
  void manyAsksInNestedScopesBecomeOneRefreshAtTheOutermostEnd() {
    TCountingHost host;
    {
      TRefreshDeferral outer(host);
      host.RefreshCharacter();
      {
        TRefreshDeferral inner(host);
        host.RefreshCharacter();
        host.RefreshCharacter();
      }
      // Three asks so far and still no refresh: the end of the inner scope releases nothing while
      // the outer one holds.
      QCOMPARE(host.Refreshes, 0);
      QVERIFY(host.Updating());
    }
    // The three asks have become one.
    QCOMPARE(host.Refreshes, 1);
    QVERIFY(!host.Updating());
    host.RefreshCharacter();  // no longer held
    QCOMPARE(host.Refreshes, 2);
  }

  void aScopeWithoutAskRefreshesNothing() {
    TCountingHost host;
    { TRefreshDeferral deferral(host); }
    QCOMPARE(host.Refreshes, 0);
  }

  void releaseRefreshesBeforeTheScopeEnds() {
    TCountingHost host;
    {
      TRefreshDeferral deferral(host);
      host.RefreshCharacter();
      deferral.Release();
      QCOMPARE(host.Refreshes, 1);
      QVERIFY(!host.Updating());
      // Neither this second call nor the destructor may refresh again, so the count stays at 1
      // below.
      deferral.Release();  // once only
    }
    QCOMPARE(host.Refreshes, 1);
  }

  void anExceptionLeavingTheOutermostScopeRefreshesNothing() {
    TCountingHost host;
    try {
      TRefreshDeferral deferral(host);
      host.RefreshCharacter();
      // Thrown with an ask pending: unwinding destroys the deferral, which drops the ask instead
      // of refreshing.
      throw std::runtime_error("refused");
    } catch (const std::runtime_error&) {
    }
    QCOMPARE(host.Refreshes, 0);
    QVERIFY(!host.Updating());
    // The dropped ask is not carried into the next deferral.
    { TRefreshDeferral deferral(host); }
    QCOMPARE(host.Refreshes, 0);
  }

  void anExceptionCaughtInsideLeavesTheOuterRefresh() {
    TCountingHost host;
    {
      TRefreshDeferral outer(host);
      try {
        TRefreshDeferral inner(host);
        // This ask outlives the inner scope although an exception ends it, because the outer scope
        // ends normally: 0 refreshes inside, 1 after.
        host.RefreshCharacter();
        throw std::runtime_error("refused");
      } catch (const std::runtime_error&) {
      }
      QCOMPARE(host.Refreshes, 0);
    }
    QCOMPARE(host.Refreshes, 1);
  }
};

// Makes no application object; the host creates no widgets that would need one.
QTEST_APPLESS_MAIN(TestRefreshDeferral)
#include "test_refreshdeferral.moc"
