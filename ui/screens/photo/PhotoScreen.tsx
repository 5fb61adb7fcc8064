import { useEffect, useLayoutEffect, useRef, useState } from "react";
import type { ChartSizeChoice, PhotoProject } from "../../photo";
import { PhotoDecodeError, pictureErrorText } from "../../photo/intake";
import { Button, PrimaryButton, Spinner } from "../../shell/components";
import { useCore } from "../../shell/core";
import type { ReadFile } from "../../shell/intake";
import { markOpening, startOpening } from "./preview/first-preview";
import { openSource } from "./open";
import type { OpenedPhoto } from "./kit/picture";
import { openingRun } from "./opening-run";
import { arrivingPicture, usePictureClaim } from "./picture-claim";
import { PhotoHead, type PhotoScreenProps } from "./PhotoHead";
import { PhotoReady } from "./PhotoReady";
import { startEarlyPreview, type EarlyPreview } from "./preview/preview";
import { useSharpen } from "./crop/sharpen";
import { createEngineWithSpare } from "./spare-engine";
import "./photo-screen.css";
import { aiOffers, useAiSwitches } from "./ai-offers";

type Load =
  | { readonly kind: "loading" }
  | { readonly kind: "ready"; readonly opened: OpenedPhoto; readonly early: EarlyPreview | null }
  | { readonly kind: "error"; readonly message: string };

/**
 * The first preview of an opened source, started before the ready screen
 * first renders, so the engine converts while the screen is drawn.
 */
function startOpeningPreview(opened: OpenedPhoto, project: PhotoProject, size?: ChartSizeChoice): EarlyPreview {
  const { run, key } = openingRun(opened, project, size);
  markOpening("asked");
  return startEarlyPreview(opened.engine, run, true, key);
}

/**
 * A picture becomes a chart: the screen opens the source in a photo engine
 * (which it owns until it closes), leads through the picture, size and
 * colour steps with a live preview, and makes the chart in the start tab's
 * place.
 */
export function PhotoScreen(given: PhotoScreenProps) {
  const core = useCore();
  const { t } = core;
  const [load, setLoad] = useState<Load>({ kind: "loading" });
  // A picture pasted or dropped on the screen can take the source's place.
  const [source, setSource] = useState(given.source);
  useEffect(() => setSource(given.source), [given.source]);
  const props = { ...given, source };
  // The open picture's screen adds pictures that arrive; it sets this while it is shown.
  const adder = useRef<((picture: ReadFile) => void) | null>(null);
  usePictureClaim(
    () => arrivingPicture(load.kind, load.kind === "ready" && load.opened.embroidery !== null),
    setSource,
    (picture) => adder.current?.(picture),
  );

  const original = load.kind === "ready" ? load.opened : null;
  // The sharpened picture, while it stands in for the opened one.
  const [sharpened, setSharpened] = useState<OpenedPhoto | null>(null);
  useEffect(() => setSharpened(null), [original]);
  const switches = useAiSwitches();
  const sharpen = useSharpen({
    ai: core.services.ai,
    offered: aiOffers({
      switches,
      service: core.services.ai !== null,
      embroidery: Boolean(original?.embroidery),
      pictures: 1,
      portrait: Boolean(given.portrait),
      smallArtwork: Boolean(original?.small),
    }).sharpen,
    opened: original,
    onPhoto: (photo) => setSharpened(photo === original ? null : photo),
    onLog: (from, to) => core.log.info("photo.sharpen", { from, to }),
  });

  // The first preview asks for the project and size given when the source is open.
  const asking = useRef(given);
  asking.current = given;
  // The opening starts before the browser paints the loading view, so decoding starts a frame sooner.
  useLayoutEffect(() => {
    let alive = true;
    let engine: OpenedPhoto["engine"] | null = null;
    setLoad({ kind: "loading" });
    startOpening();
    openSource(
      props.source,
      () => alive,
      (message) => core.log.warn("photo.workerFailed", { message }),
      createEngineWithSpare,
    ).then(
      (opened) => {
        if (!alive) return opened.engine.dispose();
        engine = opened.engine;
        core.log.info("photo.opened", { w: opened.width, h: opened.height, mode: opened.engine.mode });
        const { portrait, project, size } = asking.current;
        setLoad({ kind: "ready", opened, early: portrait ? null : startOpeningPreview(opened, project, size) });
      },
      (error: unknown) => {
        if (!alive) return;
        core.log.warn("photo.unreadable", { kind: error instanceof PhotoDecodeError ? error.kind : "other" });
        setLoad({ kind: "error", message: pictureErrorText(t, error, core.platform) });
      },
    );
    return () => {
      alive = false;
      engine?.dispose();
    };
  }, [core, t, props.source]);

  if (load.kind === "ready")
    return (
      <PhotoReady {...props} opened={sharpened ?? load.opened} early={load.early} sharpen={sharpen} adder={adder} />
    );
  return (
    <div className="vq-screen vq-photo" data-step="crop" data-preview="none">
      <PhotoHead source={props.source} portrait={props.portrait} onBack={props.onBack} />
      {load.kind === "loading" ? (
        <p className="vq-photo__status" role="status">
          <Spinner /> {t("photo.loading")}
        </p>
      ) : (
        <div className="vq-photo__error" role="alert">
          <p>{load.message}</p>
          <div className="vq-photo__row">
            <PrimaryButton onClick={props.onChooseAnother}>{t("error.photoUnreadable.action")}</PrimaryButton>
            <Button onClick={props.onBack}>{t("action.cancel")}</Button>
          </div>
        </div>
      )}
    </div>
  );
}
