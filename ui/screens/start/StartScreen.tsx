import { lazy, Suspense, useEffect, useRef, useState } from "react";
import type { StartTab } from "../../app/manager";
import { preloadWhenIdle, useCore, useOverlays } from "../../shell/core";
import { Spinner } from "../../shell/components";
import {
  chooseChartPhotoFile,
  choosePicture,
  forgetPictureChoice,
  markPictureChosen,
  markPictureRead,
  pendingChartPhoto,
  pendingPhoto,
  type ChartPhotoItem,
  type PictureDialog,
  type ReadFile,
} from "../../shell/intake";
import { PORTRAIT_ENTRY } from "../../photo/portrait/defaults";
import type { ChartSizeChoice, PhotoProject } from "../../photo/project";
import { importableFileExtensions } from "../../photo/intake";
import { HomePage } from "./HomePage";
import { loadNewChart, NewChartScreen } from "./lazy-views";
import "./start.css";
import { HOME, projectForCraft, viewForIntent, viewTitleKey, viewUnder, type StartView } from "./start-view";

// The photo screen and the photo engine under it load apart from the start
// screen: in idle time after the start screen is up (the engine's worker
// started then too), or when first asked for.
const loadPhotoScreen = () => import("../photo");
const PhotoScreen = lazy(() => loadPhotoScreen().then((module) => ({ default: module.PhotoScreen })));
// The chart-photo screen, with chart reading and the PDF facility, loads when first asked for.
const ChartPhotoScreen = lazy(() => import("../chart-photo").then((module) => ({ default: module.ChartPhotoScreen })));
// The pattern maker, with the garments under it, loads when first asked for.
const PatternMakerScreen = lazy(() =>
  import("../pattern-maker").then((module) => ({ default: module.PatternMakerScreen })),
);

/** The photo path's picker lists pictures and embroidery designs. */
const PHOTO_OR_DESIGN: PictureDialog = { extensions: importableFileExtensions, filterKey: "embroidery.choose.filter" };

/**
 * The start tab's screen: one view at a time (the home page in a section,
 * or the new-chart screen of a way in). The tab's title follows the view;
 * each change of view focuses the new view's heading, except when the tab
 * was asked to start over, which shows the home page with the first craft
 * tile focused. The view lives as long as the tab.
 */
export function StartScreen({ tab }: { readonly tab: StartTab }) {
  const core = useCore();
  const { startIntent } = useOverlays();
  const [view, setView] = useState<StartView>(HOME);
  const [restart, setRestart] = useState(tab.restart);
  const [focusFirstTile, setFocusFirstTile] = useState(false);
  const root = useRef<HTMLDivElement>(null);
  const picking = useRef(false);

  if (tab.restart !== restart) {
    setRestart(tab.restart);
    setView(HOME);
    setFocusFirstTile(true);
  }
  useEffect(
    () =>
      preloadWhenIdle(() =>
        Promise.all([
          loadNewChart(),
          loadPhotoScreen().then((module) =>
            module.prestartPhotoEngine(projectForCraft(core.settings.get().lastCraft)),
          ),
        ]),
      ),
    [core],
  );

  const show = (next: StartView) => {
    setFocusFirstTile(false);
    setView(next);
  };

  /**
   * The photo path: the given file, or one chosen with the picker (a second
   * press while the picker is open is ignored), goes to the photo screen,
   * which comes back to `back`.
   */
  const startPhoto = async (
    back: StartView,
    given?: ReadFile,
    start?: { project: PhotoProject; size: ChartSizeChoice; portrait?: boolean },
  ) => {
    let source = given;
    if (!source) {
      if (picking.current) return;
      picking.current = true;
      try {
        source = (await choosePicture(core, PHOTO_OR_DESIGN, markPictureChosen)) ?? undefined;
      } finally {
        picking.current = false;
      }
      markPictureRead();
    } else forgetPictureChoice();
    if (source)
      show({
        step: "photo",
        source,
        project: start?.project ?? projectForCraft(core.settings.get().lastCraft),
        size: start?.size,
        portrait: start?.portrait,
        back,
      });
  };

  /** The chart-photo path: the given photo or PDF, or one chosen with the picker, goes to the chart-photo screen. */
  const startChartPhoto = async (back: StartView, given?: ChartPhotoItem) => {
    let source = given;
    if (!source) {
      if (picking.current) return;
      picking.current = true;
      try {
        source =
          (await chooseChartPhotoFile(core).catch(() => {
            core.overlays.showToast({ message: core.t("error.unexpected"), kind: "info" });
            return null;
          })) ?? undefined;
      } finally {
        picking.current = false;
      }
    }
    if (source) show({ step: "chartPhoto", source, back });
  };

  // The intent's handler reads the view and the paths as they are when the intent comes.
  const current = useRef({ view, startPhoto, startChartPhoto });
  current.current = { view, startPhoto, startChartPhoto };

  const titleKey = viewTitleKey(view);
  useEffect(() => {
    core.documents.setStartStep(tab.id, titleKey ? core.t(titleKey) : null);
  }, [core, tab.id, titleKey]);

  useEffect(() => {
    // A dialog open over the start tab keeps the focus it holds.
    if (document.activeElement?.closest('[role="dialog"], [role="alertdialog"]')) return;
    if (focusFirstTile) root.current?.querySelector<HTMLElement>("[data-start-kind]")?.focus();
    else root.current?.querySelector<HTMLElement>("[data-view-heading]")?.focus();
  }, [view, focusFirstTile]);

  useEffect(() => {
    if (!startIntent) return;
    const next = viewForIntent(startIntent.projectId);
    if (next) show(next);
    else if (startIntent.projectId === "photo") {
      const { view: shown, startPhoto: start } = current.current;
      void start(viewUnder(shown), pendingPhoto.take());
    } else if (startIntent.projectId === "portrait-studio") {
      const { view: shown, startPhoto: start } = current.current;
      void start(viewUnder(shown), undefined, PORTRAIT_ENTRY);
    } else if (startIntent.projectId === "chartPhoto") {
      const { view: shown, startChartPhoto: start } = current.current;
      void start(viewUnder(shown), pendingChartPhoto.take());
    } else if (startIntent.projectId === "pattern-maker") {
      const shown = current.current.view;
      if (shown.step !== "patternMaker") show({ step: "patternMaker", back: viewUnder(shown) });
    }
    core.overlays.setStartIntent(null);
  }, [core, startIntent]);

  return (
    <div ref={root} className="vq-start__screen">
      {view.step === "photo" ? (
        <Suspense fallback={<Spinner label={core.t("start.photo.loading")} />}>
          <PhotoScreen
            tabId={tab.id}
            source={view.source}
            project={view.project}
            size={view.size}
            portrait={view.portrait}
            onBack={() => show(view.back)}
            onChooseAnother={() =>
              void startPhoto(
                view.back,
                undefined,
                view.portrait
                  ? { project: view.project, size: view.size ?? PORTRAIT_ENTRY.size, portrait: true }
                  : undefined,
              )
            }
          />
        </Suspense>
      ) : view.step === "chartPhoto" ? (
        <Suspense fallback={<Spinner label={core.t("chartPhoto.loading")} />}>
          <ChartPhotoScreen
            tabId={tab.id}
            source={view.source}
            onBack={() => show(view.back)}
            onChooseAnother={() => void startChartPhoto(view.back)}
          />
        </Suspense>
      ) : view.step === "patternMaker" ? (
        <Suspense fallback={<Spinner label={core.t("pm.loading")} />}>
          <PatternMakerScreen tabId={tab.id} onClose={() => show(view.back)} />
        </Suspense>
      ) : view.step === "new" ? (
        <Suspense fallback={null}>
          <NewChartScreen
            key={view.kind}
            tabId={tab.id}
            kind={view.kind}
            onBack={() => show(HOME)}
            onPhoto={(project, size) => void startPhoto(view, undefined, { project, size })}
          />
        </Suspense>
      ) : (
        <HomePage
          tabId={tab.id}
          section={view.section}
          onSection={(section) => show({ step: "home", section })}
          onKind={(kind) => show({ step: "new", kind })}
          onPhoto={() => void startPhoto(view)}
          onPortrait={() => void startPhoto(view, undefined, PORTRAIT_ENTRY)}
          onPatternMaker={() => show({ step: "patternMaker", back: view })}
          focusFirstTile={focusFirstTile}
        />
      )}
    </div>
  );
}
