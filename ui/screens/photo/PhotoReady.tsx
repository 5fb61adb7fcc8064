import { useEffect, useLayoutEffect, useMemo, useRef, useState, type MutableRefObject } from "react";
import {
  isSmallGraphic,
  keepDetailsRecord,
  projectCellAspect,
  portraitColorDefaults,
  projectCraft,
  smallestEyeCells,
  type EngineRunResult,
} from "../../photo";
import { Button, PrimaryButton, SCROLL_COLUMN, cx } from "../../shell/components";
import { useCore, useLayout, useSettings } from "../../shell/core";
import type { ReadFile } from "../../shell/intake";
import { ChartPreview } from "./ChartPreview";
import { CropView } from "./CropView";
import { EmbroideryNotice } from "./EmbroideryNotice";
import { FitChooser } from "./FitChooser";
import { LassoView } from "./LassoView";
import { makePhotoChart } from "./make";
import { sourcePhotoMaker } from "./source-photo";
import { PixelArtColors, PixelArtSize, PixelArtSuggestion } from "./PixelArt";
import { enlargesFirst, type OpenedPhoto } from "./open";
import { isWholeCrop, WHOLE_CROP } from "./crop";
import { useCombinedPreview } from "./combined-preview";
import { LayerFrames } from "./LayerFrames";
import { PicturesSection } from "./PicturesSection";
import { usePictures } from "./use-pictures";
import { PreviewPanes } from "./PreviewPanes";
import {
  isCurrent,
  NO_PREVIEW,
  pictureKeyOf,
  PreviewRunner,
  requestKey,
  type EarlyPreview,
  type PreviewState,
} from "./preview";
import { designColorsOf, openingSettings } from "./opening-run";
import { markOpening, traceFirstPreview } from "./first-preview";
import { CropStep, type PictureSize } from "./CropStep";
import { PickSurface } from "./PickSurface";
import { BrushSurface } from "./BrushSurface";
import { BRUSH_SIZES } from "./remove-object";
import { paneToolKey, useRemoveTool, type PaneTool } from "./remove-tool";
import { useSharpenComparison, type SharpenTool } from "./sharpen";
import { fitApplies, fitPlaceFor, followShape, frameAspect } from "./shape";
import { SizeReadout } from "./SizeReadout";
import { SizeStep } from "./SizeStep";
import { ColorsStep } from "./ColorsStep";
import { Stepper } from "./Stepper";
import { useSubjectMask, type SubjectEvent } from "./subject-mask";
import { useKeepDetailsConfig } from "./keep-config";
import { KEEP_BRUSH_SIZES, useKeepDetails } from "./keep-details";
import { KEEP_VIEW, KeepDetailsPanel, type KeepView } from "./KeepDetailsPanel";
import { ProtectOverlay } from "./ProtectOverlay";
import { backgroundFillOf } from "./background-fill";
import { TOUCH_UP_SIZES, TOUCH_UP_VIEW, touchUpAvailable, type TouchUpView } from "./touch-up";
import { useThingPicker } from "./thing-picker";
import { useOutlineEdges } from "./outline-edges";
import { aiOffers, useAiSwitches } from "./ai-offers";
import {
  backgroundInEffect,
  outlineInUse,
  goToStep,
  hasStitches,
  linesFellBack,
  linesInEffect,
  MAX_COLORS,
  nextStep,
  planFor,
  chooseCrop,
  withChartKind,
  recommendKey,
  runCrop,
  runSettings,
  turnedSize,
  withRecommendation,
} from "./state";
import { PhotoHead, type PhotoScreenProps } from "./PhotoHead";
import {
  chosenLines,
  lineToggled,
  linesMatching,
  pickerClosed,
  stashTicked,
  usePickerPlace,
  useYarnLibrary,
  yarnCatalog,
  yarnOffered,
} from "./yarn";
import type { YarnMatchingProps } from "./YarnMatching";
import { YarnLinePicker } from "./YarnLinePicker";
import { stashMode, stashPalette, stashSliderMax } from "./stash";
import { StashTop } from "./StashTop";
import { useStashContext, useStashMatch, useStashUse } from "./use-stash";
import { followKindColors, sizeValid, softening, withPortrait } from "./portrait";
import { PortraitPrepare, PortraitPreview } from "./PortraitPanels";

/**
 * The screen once its source is open: the steps' controls, the photo and
 * chart panes, the chart preview that follows every setting, the pictures
 * combined into one, and the make request.
 */
export function PhotoReady({
  tabId,
  source,
  project,
  size,
  portrait = false,
  onBack,
  opened,
  sharpen,
  adder,
  early = null,
}: PhotoScreenProps & {
  readonly opened: OpenedPhoto;
  /** The first preview, started as soon as the source was open, for the screen's first request to take over. */
  readonly early?: EarlyPreview | null;
  /** Sharpening the small-artwork copy, when offered. */
  readonly sharpen: SharpenTool | null;
  readonly adder: MutableRefObject<((picture: ReadFile) => void) | null>;
}) {
  const core = useCore();
  const { t } = core;
  const { editor } = useSettings();
  const design = opened.embroidery;
  const designColors = designColorsOf(design);
  const [settings, setSettings] = useState(() =>
    openingSettings(
      opened,
      project,
      size,
      portrait ? portraitColorDefaults(core.remoteConfig.getSnapshot().config.flags.portraitStudio) : undefined,
    ),
  );
  const [preview, setPreview] = useState<PreviewState>(NO_PREVIEW);
  const [requested, setRequested] = useState(false);
  const [making, setMaking] = useState(false);
  const asked = useRef<string | null>(null);
  // The first chart of the opened picture is traced from the choice to the frame that shows it.
  const firstPreview = useRef<"waiting" | "answered" | "drawn">("waiting");
  const recommendedSeen = useRef<number | undefined>(undefined);
  const runner = useMemo(
    () =>
      new PreviewRunner(
        opened.engine,
        (state) => {
          if (state.chart && firstPreview.current === "waiting") {
            firstPreview.current = "answered";
            markOpening("answered");
          }
          setPreview(state);
          // A new recommendation joins the settings in the same render as the chart it came with.
          if (state.recommended !== recommendedSeen.current) {
            recommendedSeen.current = state.recommended;
            setSettings((s) => withRecommendation(s, state.recommended));
          }
        },
        undefined,
        early,
      ),
    // The early run belongs to the engine it was started in.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [opened.engine],
  );
  useEffect(() => () => runner.dispose(), [runner]);

  const pictures = usePictures(opened.engine, {
    name: source.name,
    width: opened.width,
    height: opened.height,
    display: opened.display,
    displayWidth: opened.display?.width ?? 0,
    displayHeight: opened.display?.height ?? 0,
  });
  useEffect(() => {
    adder.current = pictures.add;
    return () => {
      adder.current = null;
    };
  });
  // While pictures are combined, the engine works on the combined picture.
  const { combined, stale, state: layers } = pictures;
  const problem = combined && layers.problem;
  const photo = combined ? pictures.size : { width: opened.width, height: opened.height };
  const analysis = (combined && layers.composed?.analysis) || opened.analysis;
  const small = combined ? null : opened.small;
  const pictureKey = pictureKeyOf(combined ? (layers.composed?.key ?? "") : "", photo.width, photo.height);
  const offers = aiOffers({
    switches: useAiSwitches(),
    service: core.services.ai !== null,
    embroidery: design !== null,
    pictures: layers.pictures.length,
    portrait,
    smallArtwork: opened.small !== null,
  });
  const removeTool = useRemoveTool({
    ai: core.services.ai,
    engine: opened.engine,
    offered: offers.removeObject,
    useModel: offers.removeModel,
    thingOffered: offers.smartSelect,
    onCropStep: settings.step === "crop",
    rotation: settings.rotation,
    sourceReady: !stale,
    sourceKey: pictureKey,
  });
  const edits = removeTool?.remove.version ?? 0;
  const picker = useThingPicker({
    ai: design ? null : core.services.ai,
    offered: offers.smartSelect,
    engine: opened.engine,
    settings,
    onSettings: setSettings,
    sourceReady: !stale,
    sourceKey: `${pictureKey}|e${edits}`,
  });
  // Opening the picker's surface closes the remove card.
  const thing = picker && {
    ...picker,
    onOpen: () => {
      picker.onOpen();
      removeTool?.onOpen(false);
    },
  };
  const pick = thing?.pick;
  const linesOffered = offers.lineDrawing;
  const linesOn = linesInEffect(settings, linesOffered);
  const outline = useOutlineEdges({
    ai: core.services.ai,
    engine: opened.engine,
    wanted: linesOn,
    sourceReady: !stale,
    rotation: settings.rotation,
    sourceKey: `${pictureKey}|e${edits}`,
  });
  // The lines could not be found here: the chart goes back to full colour and says so.
  useEffect(() => {
    if (outline.status === "unavailable") setSettings(linesFellBack);
  }, [outline.status]);
  const findingLines = linesOn && outline.status === "finding";
  const removing = removeTool?.remove.filling ?? false;
  const keepsPhoto = thing !== null;
  const finder = core.services.subject;
  const subject = useSubjectMask({
    engine: opened.engine,
    finder,
    wanted:
      (settings.removeBackground || softening(settings)) &&
      !analysis.hasTransparency &&
      settings.backgroundMethod === "subject" &&
      !settings.pixelArt &&
      !settings.smartSelect,
    sourceReady: !stale,
    rotation: settings.rotation,
    sourceKey: `${pictureKey}|e${edits}`,
    photoKey: pictureKey,
    onEvent: (event: SubjectEvent) => {
      if (event.kind === "fallback") core.log.warn("photo.subjectFallback", { reason: event.reason });
      else core.log.info(`photo.subject.${event.kind}`, { ms: event.ms });
    },
  });
  // Subject finding failed: removal goes on by colour, and the screen says so.
  useEffect(() => {
    if (subject.status === "fallback")
      setSettings((s) =>
        s.backgroundMethod === "subject" ? { ...s, backgroundMethod: "color", subjectFallback: true } : s,
      );
  }, [subject.status]);
  // The host's model stays loaded while the screen is open.
  useEffect(() => () => void finder?.release(), [finder]);
  const plan = planFor(settings, photo.width, photo.height, analysis.pixelScale);
  const picture: PictureSize = { ...photo, turned: turnedSize(settings.rotation, photo.width, photo.height) };
  // Keep details: faces are looked for on the colours step; strokes and the switch stay across steps.
  const keepConfig = useKeepDetailsConfig();
  const keepOffered = !settings.pixelArt && !design && !linesOn;
  const faceFinder = core.services.face;
  const keep = useKeepDetails({
    engine: opened.engine,
    finder: faceFinder,
    config: keepConfig,
    // A portrait keeps its details on every step; elsewhere faces are looked for on the colours step.
    wanted: keepOffered && (portrait || settings.step === "colors"),
    sourceReady: !stale,
    rotation: settings.rotation,
    sourceKey: `${pictureKey}|e${edits}`,
    pictureWidth: picture.turned.width,
    pictureHeight: picture.turned.height,
    defaultOn: portrait,
    faceLines: portrait,
    onEvent: (event) =>
      core.log.info(`photo.keep.${event.kind}`, {
        faces: "faces" in event ? event.faces : 0,
        ms: "ms" in event ? event.ms : 0,
      }),
  });
  useEffect(() => () => void faceFinder?.release(), [faceFinder]);
  const [keepView, setKeepView] = useState<KeepView>(KEEP_VIEW);
  const keepOn = keepOffered && keep.on;
  // Where the keep-details group is shown: the colours step, or a portrait's Prepare step on Details.
  const keepShown = portrait
    ? settings.step === "prepare" && settings.portrait?.section === "details"
    : settings.step === "colors";
  const keepBrush = keepOn && keepView.open && keepShown;
  // Faces just found show their outlines for a moment.
  const [facesShown, setFacesShown] = useState(false);
  useEffect(() => {
    if (keep.status !== "found") return;
    setFacesShown(true);
    const timer = setTimeout(() => setFacesShown(false), 2000);
    return () => clearTimeout(timer);
  }, [keep.status, keep.faces]);
  const place = fitPlaceFor(settings, plan.cols, plan.rows, picture.turned.width, picture.turned.height);
  const preEnlarge = useMemo(
    () => enlargesFirst({ analysis, small }, plan.cols, plan.rows),
    [analysis, small, plan.cols, plan.rows],
  );
  const [sharpenDismissed, setSharpenDismissed] = useState(false);
  const smallGraphic = useMemo(
    () => small !== null && isSmallGraphic(small, plan.cols, plan.rows),
    [small, plan.cols, plan.rows],
  );
  // The card waits while a thing is being picked: it leads the step and would push the picker's bar out of view.
  const sharpenOffer =
    sharpen !== null &&
    !settings.pixelArt &&
    !thing?.open &&
    (sharpen.state !== "idle" || (!sharpenDismissed && smallGraphic));
  const background = backgroundInEffect(settings, analysis.hasTransparency, subject.maskId, pick?.maskId);
  // Touch-up paints over the subject mask while removal by subject is in effect, and closes when it is not.
  const bySubject = Boolean(background && !background.picked && background.subjectMaskId !== null);
  const [touchUpView, setTouchUp] = useState<TouchUpView>(TOUCH_UP_VIEW);
  const touchUpOffered = touchUpAvailable(bySubject, subject.status, subject.drawMask !== null);
  const touchUp = touchUpOffered && touchUpView.open;
  useEffect(() => {
    if (!touchUpOffered) setTouchUp((v) => (v.open ? { ...v, open: false } : v));
  }, [touchUpOffered]);
  // A portrait's brushes paint on the photo: opening one shows it.
  const painting = touchUp || keepBrush;
  useEffect(() => {
    if (painting) setSettings((s) => withPortrait(s, { pane: "photo" }));
  }, [painting]);
  const fill =
    background || outlineInUse(settings)
      ? backgroundFillOf(settings, bySubject ? subject.photoBackground : null)
      : null;
  // Matching to real yarn: the catalogue is made again only when the chosen lines change.
  const library = useYarnLibrary();
  const stashContext = useStashContext();
  const craft = projectCraft(settings.project);
  const { anyWeight } = settings.yarn;
  const stashUse = useStashUse(stashContext, library, craft, settings.project.weight, anyWeight);
  const yarnOffer = yarnOffered(library, settings.project, stashUse.owned.length) && !linesOn;
  const inStash = stashMode(yarnOffer, settings.yarn);
  const lines = useMemo(() => chosenLines(library, settings.yarn.lineIds), [library, settings.yarn.lineIds]);
  const linesCatalog = useMemo(() => yarnCatalog(lines), [lines]);
  // The stash is matched after the conversion: the engine gets no catalogue then.
  const catalog = yarnOffer && !inStash && linesMatching(lines, settings.yarn) ? linesCatalog : null;
  const colorsMax = stashSliderMax(inStash && lines.length === 0, stashUse.usable.length, MAX_COLORS);
  const panel = useRef<HTMLElement>(null);
  const { layout } = useLayout();
  const pickerShown = settings.step === "colors" && yarnOffer && settings.yarn.on && settings.yarn.pickerOpen;
  const pickerPlace = usePickerPlace(panel, pickerShown, layout === "regular");
  const run = runSettings(colorsMax < settings.colors ? { ...settings, colors: colorsMax } : settings, plan, {
    place,
    preEnlarge,
    distinctColors: analysis.distinctColors,
    background,
    fill,
    lines: linesOn ? { edgeMaskId: outline.edgeMaskId } : null,
    catalog,
    keep: keepOn ? { id: keep.protectId, simplify: keep.simplify, settings: keepConfig.settings } : null,
    portrait: { subjectMaskId: subject.maskId, painted: keep.strokes.length > 0 },
  });
  const stashView = useStashMatch({
    context: stashContext,
    use: stashUse,
    lines,
    craft,
    weight: settings.project.weight,
    anyWeight,
    on: inStash,
    chart: preview.chart,
  });
  // In stash mode the matched chart stands for the preview everywhere, and is the chart made.
  const chart = (inStash && stashView.chart) || preview.chart;
  const yarn: YarnMatchingProps | null = yarnOffer
    ? {
        settings,
        onSettings: setSettings,
        lines,
        catalog,
        chart,
        asked: run.maxColors ?? MAX_COLORS,
        stash: {
          mode: inStash,
          view: stashView,
          bitLeftPercent: stashContext.settings.bitLeftPercent,
          onManage: stashContext.manage,
        },
      }
    : null;
  // A run waits while the pictures are being combined; a new combined picture, a picture of another
  // size (sharpened) and every removal ask for a run.
  const key = requestKey(run, pictureKey, edits);
  const current = !stale && isCurrent(preview, key);

  // Asked for before the browser paints the screen, so the engine converts while the screen is drawn.
  useLayoutEffect(() => {
    if (stale || problem) return;
    // A line drawing has its two colours: no count to recommend.
    // Portraits start from their own colour count and never ask for one.
    const recommend = !settings.pixelArt && !linesOn && !portrait && recommendKey(run) !== asked.current;
    asked.current = recommendKey(run);
    // An early run taken over was asked for when it started.
    if (firstPreview.current === "waiting" && early?.key !== key) markOpening("asked");
    runner.request(run, recommend, key);
    // The key stands for every field of the run.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [runner, key, stale, problem]);

  const sharpenBefore = useSharpenComparison(sharpen?.state ?? "idle", chart);
  const empty = chart !== null && !hasStitches(chart);
  // A chart is made from a current preview, so with the protection shown here.
  const { keepDetailsId, keepSimplify } = run;
  const { drawMask: protection, faces, strokes } = keep;
  const aspect = picture.turned.width / picture.turned.height;
  const keepRecord = useMemo(
    () =>
      keepDetailsId != null
        ? (made: EngineRunResult) =>
            keepDetailsRecord(made, made.ran, protection, { faces, strokes, simplify: keepSimplify ?? 0, aspect })
        : undefined,
    [keepDetailsId, keepSimplify, protection, faces, strokes, aspect],
  );
  // A portrait is made with its faces' protection: the chart waits while they are looked for.
  const facesPending = portrait && keep.status === "looking";
  const stashEntries = stashContext.snapshot.entries;
  useEffect(() => {
    if (
      !requested ||
      !current ||
      making ||
      !chart ||
      subject.status === "working" ||
      thing?.waiting ||
      removing ||
      findingLines ||
      facesPending
    )
      return;
    setRequested(false);
    if (!hasStitches(chart)) return;
    setMaking(true);
    // The chart keeps its photo for Smart Select in the editor while that tool is offered.
    const sourcePhoto = keepsPhoto ? sourcePhotoMaker(opened.engine, chart.ran.rotation, chart.ran.crop) : undefined;
    void makePhotoChart(core, tabId, source.name, {
      chart,
      palette: inStash ? stashPalette(chart.colors, t, stashEntries) : undefined,
      project: settings.project,
      notes: design?.notes,
      sourcePhoto,
      keepDetails: keepRecord,
    }).finally(() => setMaking(false));
  }, [
    requested,
    current,
    making,
    chart,
    core,
    tabId,
    source.name,
    settings.project,
    design,
    subject.status,
    thing?.waiting,
    removing,
    findingLines,
    keepsPhoto,
    opened.engine,
    keepRecord,
    facesPending,
    inStash,
    stashEntries,
    t,
  ]);

  const next = nextStep(settings);
  const canProceed = !preview.failed && !problem && !stale && sizeValid(settings.size);
  const updating = preview.updating || stale;
  // A portrait's button waits, saying so, while anything its chart is made from is still coming.
  const busy = making || requested || (portrait && (updating || subject.status === "working" || facesPending));
  const several = layers.pictures.length > 1;
  const framed = several && settings.step === "crop" && !settings.freehand && isWholeCrop(settings.crop);
  const combinedPreview = useCombinedPreview(layers.pictures, pictures.size, combined);
  const original = combinedPreview ?? (combined ? null : opened.display);
  const display = (!removeTool?.holding && removeTool?.edited) || original;
  // The photo pane's keys reach the first tool open over it.
  const paneTool: PaneTool | null =
    thing?.open && pick
      ? { undo: pick.undo, redo: pick.redo, close: thing.onClose }
      : removeTool?.open
        ? { undo: removeTool.remove.undo, redo: removeTool.remove.redo, close: () => removeTool.onOpen(false) }
        : keepBrush && !touchUp
          ? { undo: keep.undo, redo: keep.redo, close: () => setKeepView((v) => ({ ...v, open: false })) }
          : touchUp
            ? { undo: subject.undo, redo: subject.redo, close: () => setTouchUp((v) => ({ ...v, open: false })) }
            : null;
  const backgroundState = {
    seeThrough: analysis.hasTransparency,
    subject,
    subjectOffered: design === null,
    yarnMatching: catalog !== null || inStash,
    touchUp: { ...touchUpView, open: touchUp },
    onTouchUp: setTouchUp,
  };
  const keepPanel = (
    <KeepDetailsPanel
      keep={keep}
      config={keepConfig}
      view={keepView}
      onView={setKeepView}
      backgroundRemoved={Boolean(background)}
      eyeCells={smallestEyeCells(keep.faces, picture.turned.width, runCrop(settings), place?.cols ?? plan.cols)}
      cell={{
        one: t(`noun.cell.${projectCraft(settings.project)}`),
        many: t(`noun.cellsPlural.${projectCraft(settings.project)}`),
      }}
      onBigger={() => setSettings((s) => goToStep(s, "size"))}
      portrait={portrait}
    />
  );
  // On a portrait's Prepare and Preview steps the chart is compared with the direct conversion.
  const portraitBefore =
    portrait && (settings.step === "prepare" || settings.step === "preview") ? (chart?.portraitBefore ?? null) : null;
  // Compared charts have the fit chooser above them.
  const fitChooser = settings.step !== "crop" && place && fitApplies(settings) && (
    <FitChooser
      fit={settings.fit}
      place={place}
      cols={plan.cols}
      rows={plan.rows}
      cellAspect={projectCellAspect(settings.project)}
      onFit={(fit) => setSettings((s) => ({ ...s, fit }))}
    />
  );
  return (
    <div
      className="vq-screen vq-photo"
      data-step={settings.step}
      data-preview={updating ? "updating" : chart ? "ready" : "none"}
      data-engine={opened.engine.mode}
    >
      <PhotoHead source={source} portrait={portrait} onBack={onBack}>
        <Stepper
          step={settings.step}
          visited={settings.visited}
          onStep={(step) => setSettings((s) => goToStep(s, step))}
          portrait={portrait ? { canProceed } : null}
        />
      </PhotoHead>
      <div className="vq-photo__body">
        <section className="vq-photo__panel" data-frame-panel="" ref={panel}>
          <div className={cx("vq-photo__controls", SCROLL_COLUMN)}>
            {portrait && (
              <p className="vq-photo__panel-title">
                <strong>{t("portrait.panel.title")}</strong> · {t(`portrait.step.${settings.step}`)}
              </p>
            )}
            {analysis.looksLikePixelArt && !portrait && !settings.pixelArt && !settings.pixelArtDismissed && (
              <PixelArtSuggestion settings={settings} onSettings={setSettings} />
            )}
            {design && <EmbroideryNotice info={design} />}
            {settings.step === "crop" && !design && (
              <PicturesSection
                pictures={pictures}
                cropped={!isWholeCrop(settings.crop) || settings.freehand}
                hint={!portrait}
              />
            )}
            {settings.step === "crop" && (
              <CropStep
                settings={settings}
                onSettings={setSettings}
                big={opened.big}
                picture={picture}
                background={backgroundState}
                thing={thing}
                remove={removeTool}
                sharpen={
                  sharpen && !combined
                    ? {
                        tool: sharpen,
                        offer: sharpenOffer,
                        looksSmall: smallGraphic,
                        onDismiss: () => setSharpenDismissed(true),
                      }
                    : null
                }
              />
            )}
            {settings.step === "size" && settings.pixelArt && (
              <PixelArtSize settings={settings} onSettings={setSettings} />
            )}
            {settings.step === "colors" && settings.pixelArt && (
              <PixelArtColors
                settings={settings}
                onSettings={setSettings}
                distinctColors={analysis.distinctColors}
                colors={chart?.colors.length}
                yarn={yarn}
              />
            )}
            {settings.step === "size" && !settings.pixelArt && (
              <SizeStep
                settings={settings}
                onSettings={(change) =>
                  setSettings((s) =>
                    followKindColors(s, followShape(s, change(s), picture.turned.width, picture.turned.height)),
                  )
                }
                plan={plan}
                units={editor.units}
              />
            )}
            {settings.step === "colors" && !settings.pixelArt && (
              <ColorsStep
                settings={settings}
                onSettings={setSettings}
                chart={chart}
                recommended={preview.recommended}
                designColors={designColors}
                yarn={yarn}
                lines={
                  linesOffered
                    ? {
                        picked: Boolean(background?.picked),
                        onPick: thing
                          ? () => {
                              setSettings((s) =>
                                goToStep(
                                  s.smartSelect
                                    ? s
                                    : chooseCrop(s, "thing", picture.turned.width, picture.turned.height),
                                  "crop",
                                ),
                              );
                              thing.onOpen();
                            }
                          : null,
                        finding: findingLines && outline.slow,
                        onStop: () => {
                          outline.stop();
                          setSettings((s) => withChartKind(s, "full"));
                        },
                      }
                    : null
                }
              />
            )}
            {settings.step === "prepare" && (
              <PortraitPrepare
                settings={settings}
                onSettings={setSettings}
                background={backgroundState}
                details={keepOffered && keepPanel}
              />
            )}
            {settings.step === "preview" && (
              <PortraitPreview settings={settings} onSettings={setSettings} changed={chart?.portraitChanged} />
            )}
            {settings.step === "colors" && keepOffered && !portrait && keepPanel}
            {preview.failed && (
              <p className="vq-photo__banner" role="alert">
                {t("error.photoUnreadable")}
              </p>
            )}
            {problem && (
              <p className="vq-photo__banner" role="alert">
                {t("photo.pictures.cantFlatten")}
              </p>
            )}
            {!preview.failed && empty && (
              <p className="vq-photo__banner" role="alert">
                {t(bySubject ? "photo.bg.nothingLeft" : "photo.noColors")}
              </p>
            )}
          </div>
          {pickerShown && pickerPlace && (
            <YarnLinePicker
              t={t}
              library={library}
              projectWeight={settings.project.weight}
              selected={settings.yarn.lineIds}
              onToggle={(id) => setSettings((s) => ({ ...s, yarn: lineToggled(s.yarn, id) }))}
              onClose={() =>
                setSettings((s) => ({ ...s, yarn: pickerClosed(s.yarn, chosenLines(library, s.yarn.lineIds).length) }))
              }
              style={pickerPlace}
              top={
                <StashTop
                  t={t}
                  empty={stashContext.snapshot.loaded && stashContext.snapshot.entries.length === 0}
                  usable={stashUse.usable.length}
                  weight={t(`newPattern.weightWord.${settings.project.weight}`)}
                  checked={settings.yarn.stash}
                  onToggle={() => setSettings((s) => ({ ...s, yarn: stashTicked(s.yarn) }))}
                  onManage={stashContext.manage}
                />
              }
            />
          )}
          <SizeReadout plan={plan} project={settings.project} units={editor.units} />
          <div className="vq-photo__actions">
            {next && (
              <Button disabled={portrait && !canProceed} onClick={() => setSettings((s) => goToStep(s, next))}>
                {t("photo.next", { step: t(`${portrait ? "portrait" : "photo"}.step.${next}`) })}
              </Button>
            )}
            <PrimaryButton
              className="vq-photo__make"
              disabled={busy || preview.failed || empty || problem}
              aria-busy={busy}
              onClick={() => setRequested(true)}
            >
              {busy
                ? t(subject.status === "working" ? "photo.bg.finishing" : "photo.making")
                : t(portrait ? "portrait.make" : "photo.make")}
            </PrimaryButton>
          </div>
        </section>
        <PreviewPanes
          step={settings.step}
          portrait={
            settings.portrait
              ? { shown: settings.portrait.pane, onShown: (pane) => setSettings((s) => withPortrait(s, { pane })) }
              : null
          }
          onPhotoKey={(event) => {
            if (!paneToolKey(paneTool, event, core.platform)) return;
            event.preventDefault();
            event.stopPropagation();
          }}
          photo={
            display && (
              <CropView
                display={display}
                revision={combined ? layers.pictures : null}
                rotation={settings.rotation}
                brightness={settings.brightness}
                contrast={settings.contrast}
                crop={settings.freehand ? WHOLE_CROP : settings.smartSelect ? runCrop(settings) : settings.crop}
                aspect={frameAspect(settings, picture.turned.width, picture.turned.height)}
                interactive={
                  settings.step === "crop" &&
                  !settings.pixelArt &&
                  !settings.freehand &&
                  !settings.smartSelect &&
                  !framed &&
                  !removeTool?.open
                }
                onCrop={(crop) => setSettings((s) => ({ ...s, crop }))}
              >
                {framed && (
                  <LayerFrames
                    pictures={layers.pictures}
                    selectedId={layers.selectedId}
                    rotation={settings.rotation}
                    onSelect={pictures.select}
                    onPictures={pictures.setPictures}
                  />
                )}
                {settings.step === "crop" && settings.smartSelect && thing && pick?.size && (
                  <PickSurface
                    size={pick.size}
                    mask={pick.mask}
                    hover={pick.hover}
                    points={thing.open ? pick.prompt.points : []}
                    interactive={thing.open && pick.status === "ready"}
                    adding={thing.adding}
                    onClick={pick.click}
                    onBox={pick.box}
                    onHover={pick.hoverAt}
                    onHoverOff={pick.hoverOff}
                    chip={(keep) =>
                      t(!keep ? "pick.chip.takeAway" : pick.clicks > 0 ? "pick.chip.add" : "pick.chip.pick")
                    }
                    label={t("pick.surface")}
                    markerLabels={{ add: t("pick.marker.add"), takeAway: t("pick.marker.takeAway") }}
                  />
                )}
                {removeTool?.open && removeTool.mode === "brush" && removeTool.remove.size && (
                  <BrushSurface
                    drawMask={removeTool.remove.drawMask}
                    size={removeTool.remove.size}
                    version={removeTool.remove.liveVersion}
                    painting
                    filling={removeTool.remove.filling}
                    brush={BRUSH_SIZES[removeTool.brush]}
                    onPaint={removeTool.remove.paint}
                    onStrokeEnd={removeTool.remove.endStroke}
                    label={t("remove.surface")}
                  />
                )}
                {removeTool?.open && removeTool.mode === "thing" && removeTool.thing?.size && (
                  <PickSurface
                    size={removeTool.thing.size}
                    mask={null}
                    hover={removeTool.thing.hover}
                    points={[]}
                    interactive={removeTool.thing.status === "ready" && !removing}
                    adding
                    onClick={removeTool.thing.click}
                    onBox={removeTool.thing.box}
                    onHover={removeTool.thing.hoverAt}
                    onHoverOff={removeTool.thing.hoverOff}
                    chip={() => t("pick.chip.pick")}
                    label={t("remove.thingSurface")}
                    markerLabels={{ add: t("pick.marker.add"), takeAway: t("pick.marker.takeAway") }}
                    dim={false}
                  />
                )}
                {bySubject && subject.drawMask && (
                  <BrushSurface
                    drawMask={subject.drawMask}
                    size={subject.drawMask}
                    version={subject.liveVersion}
                    painting={touchUp}
                    filling={false}
                    brush={TOUCH_UP_SIZES[touchUpView.size]}
                    onPaint={(points, radius) => subject.paint(points, radius, touchUpView.mode)}
                    onStrokeEnd={subject.endStroke}
                    label={t("photo.bg.tu.surface")}
                    look="subject"
                    mode={touchUpView.mode}
                  />
                )}
                {keepShown && keepOn && (keepBrush || keepView.show || keepView.outlines || facesShown) && (
                  <ProtectOverlay
                    drawMask={keep.drawMask}
                    version={keep.liveVersion}
                    faces={keep.faces}
                    painting={keepBrush}
                    mode={keepView.mode}
                    brush={KEEP_BRUSH_SIZES[keepView.size]}
                    showTint={keepBrush || keepView.show}
                    showOutlines={keepView.outlines || facesShown}
                    onPaint={keep.paint}
                    onStrokeEnd={keep.endStroke}
                    label={t("keep.surface")}
                  />
                )}
                {findingLines && outline.slow && (
                  <p className="vq-photo__working" role="status">
                    {t("lines.finding")}
                  </p>
                )}
                {settings.freehand && (
                  <LassoView
                    outline={settings.lasso}
                    interactive={settings.step === "crop" && !settings.lasso}
                    onOutline={(lasso) => setSettings((s) => ({ ...s, lasso }))}
                  />
                )}
              </CropView>
            )
          }
          chart={
            <>
              {portraitBefore && fitChooser}
              <ChartPreview
                chart={chart}
                cellAspect={projectCellAspect(settings.project)}
                updating={updating}
                compare={
                  sharpenBefore && !combined
                    ? {
                        chart: sharpenBefore,
                        before: t("sharpen.compare.before"),
                        after: t("sharpen.compare.after"),
                        divider: t("sharpen.compare.divider"),
                      }
                    : portraitBefore
                      ? { chart: portraitBefore, before: t("portrait.before"), after: t("portrait.after") }
                      : null
                }
                changed={settings.portrait?.showChanged && settings.step === "preview" ? chart?.portraitChanged : null}
                onDrawn={() => {
                  if (firstPreview.current !== "answered") return;
                  firstPreview.current = "drawn";
                  traceFirstPreview();
                }}
              />
              {portraitBefore && <p className="vq-photo__note vq-photo__same">{t("portrait.same")}</p>}
              {!portraitBefore && fitChooser}
            </>
          }
        />
      </div>
    </div>
  );
}
