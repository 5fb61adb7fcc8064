import { useMemo, useState, type MutableRefObject } from "react";
import { portraitColorDefaults } from "../../photo";
import { useCore, useLayout } from "../../shell/core";
import type { ReadFile } from "../../shell/intake";
import { aiOffers, useAiSwitches } from "./ai-offers";
import { useBackgroundStep } from "./background/use-background-step";
import { useColorsStep } from "./colors/use-colors-step";
import type { PictureSize } from "./crop/CropStep";
import type { SharpenTool } from "./crop/sharpen";
import { fitPlaceFor } from "./crop/shape";
import { useScreenPictures, useSharpenStep } from "./crop/use-crop-step";
import { useKeepStep } from "./keep/use-keep-step";
import type { OpenedPhoto } from "./kit/picture";
import { useLinesStep } from "./lines/use-lines-step";
import { useMakeRequest } from "./make-request";
import { enlargesFirst } from "./open";
import { openingSettings } from "./opening-run";
import type { PhotoScreenProps } from "./PhotoHead";
import { PhotoView } from "./PhotoView";
import { useThingPicker } from "./pick/thing-picker";
import { usePortraitStep } from "./portrait/use-portrait-step";
import { isCurrent, requestKey, type EarlyPreview } from "./preview/preview";
import { usePreview, useRunRequest } from "./preview/use-preview";
import { useRemoveTool } from "./remove/remove-tool";
import { planFor, turnedSize } from "./settings/state";
import { runSettings } from "./settings/run";

/**
 * The screen once its source is open: each step's state composed into the
 * run the chart preview follows, the pictures combined into one, and the
 * make request; `PhotoView` draws them.
 */
export function PhotoReady({
  tabId,
  source: file,
  project,
  size,
  portrait = false,
  onBack,
  opened,
  sharpen: sharpenTool,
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
  const design = opened.embroidery;
  const [settings, setSettings] = useState(() =>
    openingSettings(
      opened,
      project,
      size,
      portrait ? portraitColorDefaults(core.remoteConfig.getSnapshot().config.flags.portraitStudio) : undefined,
    ),
  );
  const { engine } = opened;
  const preview = usePreview(engine, early, setSettings);
  const source = useScreenPictures(opened, file.name, adder);
  const { analysis, pictureKey, stale } = source;
  const offers = aiOffers({
    switches: useAiSwitches(),
    service: core.services.ai !== null,
    embroidery: design !== null,
    pictures: source.pictures.state.pictures.length,
    portrait,
    smallArtwork: opened.small !== null,
  });
  const ai = core.services.ai;
  const remove = useRemoveTool({
    ai,
    engine,
    offered: offers.removeObject,
    useModel: offers.removeModel,
    thingOffered: offers.smartSelect,
    onCropStep: settings.step === "crop",
    rotation: settings.rotation,
    sourceReady: !stale,
    sourceKey: pictureKey,
  });
  const edits = remove?.remove.version ?? 0;
  const edited = { sourceReady: !stale, sourceKey: `${pictureKey}|e${edits}` };
  const thing = useThingPicker({
    ...edited,
    ai: design ? null : ai,
    offered: offers.smartSelect,
    engine,
    settings,
    onSettings: setSettings,
    onOpened: () => remove?.onOpen(false),
  });
  const lines = useLinesStep({ ...edited, ai, engine, offered: offers.lineDrawing, settings, onSettings: setSettings });
  const background = useBackgroundStep({
    ...edited,
    engine,
    finder: core.services.subject,
    settings,
    onSettings: setSettings,
    seeThrough: analysis.hasTransparency,
    subjectOffered: design === null,
    photoKey: pictureKey,
    pickedMaskId: thing?.pick.maskId,
    onEvent: (event) => {
      if (event.kind === "fallback") core.log.warn("photo.subjectFallback", { reason: event.reason });
      else core.log.info(`photo.subject.${event.kind}`, { ms: event.ms });
    },
  });
  const { photo } = source;
  const plan = planFor(settings, photo.width, photo.height, analysis.pixelScale);
  const picture: PictureSize = { ...photo, turned: turnedSize(settings.rotation, photo.width, photo.height) };
  const keep = useKeepStep({
    ...edited,
    engine,
    finder: core.services.face,
    settings,
    offered: !settings.pixelArt && !design && !lines.on,
    portrait,
    turned: picture.turned,
    onEvent: (event) =>
      core.log.info(`photo.keep.${event.kind}`, {
        faces: "faces" in event ? event.faces : 0,
        ms: "ms" in event ? event.ms : 0,
      }),
  });
  const place = fitPlaceFor(settings, plan.cols, plan.rows, picture.turned.width, picture.turned.height);
  const { small } = source;
  const { cols, rows } = plan;
  const preEnlarge = useMemo(() => enlargesFirst({ analysis, small }, cols, rows), [analysis, small, cols, rows]);
  const colors = useColorsStep(settings, setSettings, lines.on, preview.state.chart, useLayout().layout === "regular");
  const chart = colors.chart;
  const { colorsMax, catalog } = colors;
  const run = runSettings(colorsMax < settings.colors ? { ...settings, colors: colorsMax } : settings, plan, {
    place,
    preEnlarge,
    distinctColors: analysis.distinctColors,
    background: background.inEffect,
    fill: background.fill,
    lines: lines.on ? { edgeMaskId: lines.outline.edgeMaskId } : null,
    catalog,
    keep: keep.on ? { id: keep.keep.protectId, simplify: keep.keep.simplify, settings: keep.config.settings } : null,
    portrait: { subjectMaskId: background.subject.maskId, painted: keep.keep.strokes.length > 0 },
  });
  // A run waits while the pictures are being combined; a new combined picture, a picture of another
  // size (sharpened) and every removal ask for a run.
  const key = requestKey(run, pictureKey, edits);
  useRunRequest(preview, run, key, {
    held: stale || source.problem,
    // A line drawing has its two colours; portraits start from their own count.
    recommends: !settings.pixelArt && !lines.on && !portrait,
  });
  const sharpen = useSharpenStep(sharpenTool, source, { cols, rows, made: chart }, settings.pixelArt || !!thing?.open);
  const portraitStep = usePortraitStep(portrait, settings, setSettings, {
    painting: background.touchUp || keep.brush,
    faces: keep.keep.status,
    chart,
  });
  const subjectWorking = background.subject.status === "working";
  const made = useMakeRequest({
    core,
    tabId,
    name: file.name,
    engine,
    chart,
    current: !stale && isCurrent(preview.state, key),
    waiting:
      subjectWorking ||
      Boolean(thing?.waiting) ||
      (remove?.remove.filling ?? false) ||
      lines.finding ||
      portraitStep.facesPending,
    project: settings.project,
    design,
    keepsPhoto: thing !== null,
    stash: colors.inStash ? colors.stash.snapshot.entries : null,
    run,
    keep: keep.keep,
    aspect: picture.turned.width / picture.turned.height,
  });
  const updating = preview.state.updating || stale;
  // A portrait's button waits, saying so, while anything its chart is made from is still coming.
  const busy = made.busy || (portrait && (updating || subjectWorking || portraitStep.facesPending));
  const ready = { settings, onSettings: setSettings, opened, design, portrait, offers, source, preview, plan, picture };
  return (
    <PhotoView
      file={file}
      onBack={onBack}
      ready={{
        ...ready,
        ...{ place, run, chart, updating, remove, thing, lines, background, keep, colors, sharpen, portraitStep },
        making: { ...made, busy },
      }}
    />
  );
}
