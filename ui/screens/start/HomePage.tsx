import { Suspense, useSyncExternalStore } from "react";
import type { RecentEntry } from "../../app/persistence";
import type { StartKind } from "../../photo";
import { Button, PrimaryButton } from "../../shell/components";
import { useCore } from "../../shell/core";
import { HOME_IMAGES, type HomeImageName } from "./home-images";
import { clearRecents } from "./recent-actions";
import { RecentTile } from "./RecentTile";
import { SizeSheets } from "./lazy-views";
import { StartNav } from "./StartNav";
import { usePatternMakerEntry } from "./pattern-maker-entry";
import type { HomeSection } from "./start-view";

/** Recent charts shown as tiles on the home page; the rest are under "See all patterns". */
export const HOME_RECENT_TILES = 5;

const CRAFT_TILES: readonly { readonly kind: StartKind; readonly image: HomeImageName; readonly descKey: string }[] = [
  { kind: "crochet", image: "crochet", descKey: "start.home.crochet.desc" },
  { kind: "knit", image: "knit", descKey: "start.home.knit.desc" },
  { kind: "crossStitch", image: "crossstitch", descKey: "start.home.crossStitch.desc" },
  { kind: "blank", image: "blankgrid", descKey: "start.home.blank.desc" },
];

export function useRecents(): readonly RecentEntry[] {
  const { recents } = useCore();
  return useSyncExternalStore(recents.subscribe.bind(recents), () => recents.list());
}

interface HomePageProps {
  readonly tabId: string;
  readonly section: HomeSection;
  readonly onSection: (section: HomeSection) => void;
  readonly onKind: (kind: StartKind) => void;
  /** "Use photo": the picture picker, then the photo screen. */
  readonly onPhoto: () => void;
  /** Portrait Studio: the picture picker, then the photo screen tuned for faces. */
  readonly onPortrait: () => void;
  /** The pattern maker, in the start tab. */
  readonly onPatternMaker: () => void;
  /** The Crochet tile takes the focus (the tab was asked to start over). */
  readonly focusFirstTile: boolean;
}

/** The start tab's home page: its navigation beside the section shown. */
export function HomePage({ section, ...rest }: HomePageProps) {
  const { tabId, onSection, onPatternMaker } = rest;
  return (
    <div className="vq-shome">
      <StartNav tabId={tabId} section={section} onSection={onSection} onPatternMaker={onPatternMaker} />
      <div className="vq-shome__main">
        {section === "recent" ? (
          <RecentSection tabId={tabId} onHome={() => onSection("home")} />
        ) : section === "sheets" ? (
          <SheetsSection tabId={tabId} onHome={() => onSection("home")} />
        ) : (
          <HomeSectionView {...rest} />
        )}
      </div>
    </div>
  );
}

function HomeSectionView({
  tabId,
  onSection,
  onKind,
  onPhoto,
  onPortrait,
  onPatternMaker,
  focusFirstTile,
}: Omit<HomePageProps, "section">) {
  const core = useCore();
  const { t } = core;
  const recents = useRecents();
  const patternMaker = usePatternMakerEntry();
  return (
    <>
      <SectionHeader title={t("start.title")} subtitle={t("start.home.subtitle")} />
      <ul className="vq-stiles">
        <li className="vq-stile vq-stile--featured">
          <img src={HOME_IMAGES.fromphoto} alt="" width={960} height={436} />
          <span className="vq-stile__title">{t("start.home.photo.title")}</span>
          <span className="vq-stile__desc">{t("start.home.photo.desc")}</span>
          <span className="vq-stile__actions">
            <PrimaryButton onClick={onPhoto}>{t("start.home.usePhoto")}</PrimaryButton>
            <Button onClick={onPortrait}>{t("start.home.portrait")}</Button>
          </span>
        </li>
        {CRAFT_TILES.map((tile, i) => (
          <li key={tile.kind} className="vq-stile">
            <button
              type="button"
              className="vq-stile__button"
              onClick={() => onKind(tile.kind)}
              autoFocus={focusFirstTile && i === 0}
              data-start-kind={tile.kind}
            >
              <img src={HOME_IMAGES[tile.image]} alt="" width={640} height={640} />
              <span className="vq-stile__title">{t(`start.card.${tile.kind}.title`)}</span>
              <span className="vq-stile__desc">{t(tile.descKey)}</span>
            </button>
          </li>
        ))}
        <li className="vq-stile">
          <button type="button" className="vq-stile__button" onClick={onPortrait} data-start-portrait="">
            <img src={HOME_IMAGES.portrait} alt="" width={640} height={640} />
            <span className="vq-stile__title">{t("portrait.tile")}</span>
            <span className="vq-stile__desc">{t("portrait.tile.desc")}</span>
          </button>
        </li>
        {patternMaker.tile && (
          <li className="vq-stile">
            <button type="button" className="vq-stile__button" onClick={onPatternMaker} data-start-pattern-maker="">
              <img src={HOME_IMAGES.patternmaker} alt="" width={640} height={640} />
              <span className="vq-stile__title">
                {t("pm.home.title")}
                {patternMaker.badge !== null && <span className="vq-stile__badge">{patternMaker.badge}</span>}
              </span>
              <span className="vq-stile__desc">{t("pm.home.desc")}</span>
            </button>
          </li>
        )}
      </ul>
      <section className="vq-srecent" aria-labelledby={`recent-${tabId}`}>
        <div className="vq-srecent__head">
          <h2 id={`recent-${tabId}`}>{t("start.home.recent")}</h2>
          {recents.length > 0 && <ClearRecent />}
          <Button variant="link" onClick={() => onSection("recent")}>
            {t("start.seeAll")}
          </Button>
        </div>
        {recents.length === 0 ? (
          <p className="vq-srecent__empty">{t("start.recent.emptySlot")}</p>
        ) : (
          <ul className="vq-recents">
            {recents.slice(0, HOME_RECENT_TILES).map((entry) => (
              <RecentTile key={entry.path} entry={entry} tabId={tabId} />
            ))}
          </ul>
        )}
      </section>
    </>
  );
}

/** A section's heading (which takes the focus when the section is shown) and its line below. */
function SectionHeader({ title, subtitle }: { readonly title: string; readonly subtitle: string }) {
  return (
    <header className="vq-shome__header">
      <h1 className="vq-start__heading" tabIndex={-1} data-view-heading="">
        {title}
      </h1>
      <p className="vq-shome__subtitle">{subtitle}</p>
    </header>
  );
}

function ClearRecent() {
  const core = useCore();
  return (
    <Button variant="link" title={core.t("start.recent.clearHint")} onClick={() => clearRecents(core)}>
      {core.t("start.recent.clear")}
    </Button>
  );
}

function HomeCrumb({ onHome }: { readonly onHome: () => void }) {
  const { t } = useCore();
  return (
    <Button variant="link" icon="chevron-left" onClick={onHome} aria-label={t("start.backHome")}>
      {t("start.nav.home")}
    </Button>
  );
}

function SheetsSection({ tabId, onHome }: { readonly tabId: string; readonly onHome: () => void }) {
  const { t } = useCore();
  return (
    <>
      <nav className="vq-crumbs">
        <HomeCrumb onHome={onHome} />
      </nav>
      <SectionHeader title={t("start.nav.sheets")} subtitle={t("start.sheets.subtitle")} />
      <Suspense fallback={null}>
        <SizeSheets tabId={tabId} />
      </Suspense>
    </>
  );
}

function RecentSection({ tabId, onHome }: { readonly tabId: string; readonly onHome: () => void }) {
  const { t } = useCore();
  const recents = useRecents();
  return (
    <>
      <nav className="vq-crumbs">
        <HomeCrumb onHome={onHome} />
        {recents.length > 0 && <ClearRecent />}
      </nav>
      <SectionHeader title={t("start.nav.recent")} subtitle={t("start.recentView.subtitle")} />
      {recents.length === 0 ? (
        <p className="vq-srecent__empty">{t("start.recent.emptySlot")}</p>
      ) : (
        <ul className="vq-recents vq-recents--all">
          {recents.map((entry) => (
            <RecentTile key={entry.path} entry={entry} tabId={tabId} />
          ))}
        </ul>
      )}
    </>
  );
}
