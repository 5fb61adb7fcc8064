import { useSyncExternalStore } from "react";
import { useCore } from "../../shell/core";
import { openChartPhoto } from "../../shell/intake";
import { usePatternMakerEntry } from "./pattern-maker-entry";
import type { HomeSection } from "./start-view";

/**
 * The start tab's navigation: its sections (the current one marked), the
 * recovered work when a crash left some, and at its foot the ways to bring
 * a file in.
 */
export function StartNav({
  tabId,
  section,
  onSection,
  onPatternMaker,
}: {
  readonly tabId: string;
  readonly section: HomeSection;
  readonly onSection: (section: HomeSection) => void;
  readonly onPatternMaker: () => void;
}) {
  const core = useCore();
  const { t, recovery, documents } = core;
  const recovered = useSyncExternalStore(recovery.subscribe.bind(recovery), () => recovery.getPending()).length;
  const patternMaker = usePatternMakerEntry();
  const item = (id: HomeSection, label: string) => (
    <li>
      <button
        type="button"
        className="vq-snav__item"
        aria-current={section === id ? "page" : undefined}
        onClick={() => onSection(id)}
      >
        {label}
      </button>
    </li>
  );
  return (
    <nav className="vq-snav" aria-label={t("start.nav.label")}>
      <ul>
        {item("home", t("start.nav.home"))}
        {item("recent", t("start.nav.recent"))}
        {item("sheets", t("start.nav.sheets"))}
        {patternMaker.nav && (
          <li>
            <button type="button" className="vq-snav__item" onClick={onPatternMaker}>
              {t("pm.nav")}
            </button>
          </li>
        )}
        {recovered > 0 && (
          <li>
            <button
              type="button"
              className="vq-snav__item"
              aria-label={t("start.nav.recoveredLabel", { count: recovered })}
              onClick={() => core.overlays.openDialog({ kind: "recovery", mode: "list" })}
            >
              {t("start.nav.recovered")}
              <span className="vq-snav__badge" aria-hidden="true">
                {recovered}
              </span>
            </button>
          </li>
        )}
      </ul>
      <div className="vq-snav__foot">
        <button type="button" className="vq-snav__item" onClick={() => void documents.openWithPicker(tabId)}>
          {t("start.openFile")}
        </button>
        <button type="button" className="vq-snav__item" onClick={() => openChartPhoto(core)}>
          {t("chartPhoto.pill")}
        </button>
      </div>
    </nav>
  );
}
