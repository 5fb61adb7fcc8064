// What both video dialogs are made of: the one-time loads, the encoder check
// per shape, saving with its job and percent, the stage and the footer.
import { useEffect, useRef, useState, type ReactNode } from "react";
import type { FilesGroup } from "../../base/services/types";
import { Button, PrimaryButton, Spinner, useTooltipAnchor } from "../../shell/components";
import { DialogFrame, type ToastInput } from "../../shell/overlays";
import type { Translate } from "../../shell/text";
import type { VideoJob } from "../../video/jobs";
import {
  videoFrameSize,
  type ProductLogos,
  type VideoFonts,
  type VideoOptions,
  type VideoShape,
} from "../../video/timelapse";
import { OptionsPanel, type OptionsPanelProps, type VideoChoices } from "./OptionsPanel";
import type { VideoDialogServices } from "./services";
import { Preview, type PreviewSource } from "./Preview";
import { saveVideo } from "./save-video";
import { megabytesText, type TimelapseSettings } from "./settings";

export type Loaded<T> = T | "failed" | null;
export type EncoderStatus = "checking" | "ok" | "none";

/** Runs `load` once; its value, "failed", or null while it runs. */
export function useLoaded<T>(load: () => Promise<T>, onFail: (error: unknown) => void): Loaded<T> {
  const [value, setValue] = useState<Loaded<T>>(null);
  useEffect(() => {
    let live = true;
    load().then(
      (v) => live && setValue(() => v),
      (error: unknown) => {
        onFail(error);
        if (live) setValue("failed");
      },
    );
    return () => {
      live = false;
    };
    // Loaded once for the dialog's life.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
  return value;
}

/** Whether H.264 can be encoded at the shape's full size: checked again whenever the shape changes. */
export function useEncoderStatus(
  check: (width: number, height: number, bitrate: number, fps: number) => Promise<boolean>,
  shape: VideoShape,
  bitrate: number,
  fps: number,
): [EncoderStatus, (status: EncoderStatus) => void] {
  const [encoder, setEncoder] = useState<EncoderStatus>("checking");
  useEffect(() => {
    let live = true;
    setEncoder("checking");
    const { width, height } = videoFrameSize(shape);
    check(width, height, bitrate, fps).then(
      (ok) => live && setEncoder(ok ? "ok" : "none"),
      () => live && setEncoder("none"),
    );
    return () => {
      live = false;
    };
  }, [check, shape, bitrate, fps]);
  return [encoder, setEncoder];
}

/**
 * The options both videos take from the choices and the settings: the frame
 * rate is always the default one and the speed always "speedsUp"; the brand
 * card only while its switch is on and the brand has content. The playback
 * speed is not among them: it only steps the preview faster.
 */
export function commonVideoOptions(
  choices: Pick<VideoChoices, "shape" | "seconds" | "brand" | "label">,
  settings: TimelapseSettings,
  logos: ProductLogos | "failed",
  brand: { readonly businessName: string; readonly hasContent: boolean },
  t: Translate,
): Omit<VideoOptions, "fonts" | "look"> {
  return {
    shape: choices.shape,
    speed: "speedsUp",
    seconds: choices.seconds,
    fps: settings.defaultFps,
    holdSeconds: settings.holdSeconds,
    endCardSeconds: settings.endCardSeconds,
    marrowlaceCardSeconds: settings.marrowlaceCardSeconds,
    marrowlaceLogos: logos === "failed" ? null : logos,
    brand: choices.brand && brand.hasContent ? { businessName: brand.businessName.trim(), logo: null } : null,
    previewLabel: choices.label ? t("print.doc.previewCaption") : "",
  };
}

/** Where a video dialog saves and tells how it went. */
export interface VideoSaveHost {
  readonly files: Pick<FilesGroup, "inMemory" | "pickExportLocation" | "writeExport">;
  readonly reveal: ((path: string) => Promise<void>) | null;
  /** Where the save dialog starts. */
  readonly startFolder?: () => Promise<string | undefined>;
  readonly showToast: (toast: ToastInput) => void;
  readonly log: {
    info(event: string, fields?: Readonly<Record<string, unknown>>): void;
    warn(event: string, fields?: Readonly<Record<string, unknown>>): void;
  };
  readonly t: Translate;
}

/**
 * Saving a video: at most one job, its percent, the error text. A finished
 * file gets the "saved" toast (with Show in folder where files can be
 * revealed) and `onSaved`; a stopped job the "stopped" toast; a job without
 * an encoder `onUnavailable`; any other failure the `failedEvent` log line and
 * the error. A running job is cancelled when the dialog goes.
 */
export function useVideoSave(host: VideoSaveHost, failedEvent: string, onUnavailable: () => void) {
  const { t } = host;
  const [percent, setPercent] = useState<number | null>(null);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const job = useRef<VideoJob | null>(null);

  useEffect(() => () => job.current?.cancel(), []);

  const save = async (
    suggestedName: string,
    start: (onProgress: (done: number, total: number) => void) => VideoJob,
    onSaved: (bytes: number) => void,
  ) => {
    setSaving(true);
    setError(null);
    const outcome = await saveVideo(
      { files: host.files, t, suggestedName, defaultFolder: await host.startFolder?.() },
      () => {
        setPercent(0);
        return start((done, total) => setPercent(Math.round((done / total) * 100)));
      },
      (started) => {
        job.current = started;
      },
    );
    job.current = null;
    setPercent(null);
    setSaving(false);
    if (outcome.kind === "saved") {
      const { path, bytes } = outcome;
      const { reveal } = host;
      host.showToast({
        message: t("video.done", { mb: megabytesText(bytes) }),
        kind: "success",
        ...(reveal
          ? { action: { label: t("video.showInFolder"), run: () => void reveal(path).catch(() => undefined) } }
          : {}),
      });
      onSaved(bytes);
    } else if (outcome.kind === "cancelled") host.showToast({ message: t("video.stopped") });
    else if (outcome.kind === "unavailable") onUnavailable();
    else if (outcome.kind === "failed") {
      host.log.warn(failedEvent, { error: String(outcome.error) });
      setError(t("video.saveFailed"));
    }
  };

  return {
    percent,
    running: percent !== null,
    saving,
    error,
    dismissError: () => setError(null),
    save,
    cancel: () => job.current?.cancel(),
  };
}

interface VideoStageProps {
  readonly fontsFailed: boolean;
  /** What stands in the stage when there is nothing to show; null when there is. */
  readonly emptyText: string | null;
  readonly preview: PreviewSource | null;
  readonly fps: number;
  readonly rate: number;
  readonly playing: boolean;
  readonly onPlaying: (playing: boolean) => void;
  readonly t: Translate;
}

/** The stage: the fonts' error, the empty text, the preview, or the spinner until the preview is built. */
function VideoStage({ fontsFailed, emptyText, preview, t, ...player }: VideoStageProps) {
  return (
    <section className="vq-timelapse__stage" aria-label={t("video.preview")}>
      {fontsFailed ? (
        <p role="alert">{t("print.error.fonts")}</p>
      ) : emptyText !== null ? (
        <p className="vq-timelapse__empty">{emptyText}</p>
      ) : preview ? (
        <Preview video={preview} t={t} {...player} />
      ) : (
        <p>
          <Spinner /> {t("print.status.preparing")}
        </p>
      )}
    </section>
  );
}

interface VideoFooterProps {
  readonly shape: VideoShape;
  readonly seconds: number;
  readonly percent: number | null;
  /** Why Save is disabled, shown as its tooltip; null when nothing needs saying. */
  readonly saveReason: string | null;
  readonly canSave: boolean;
  readonly onSave: () => void;
  /** Cancel while idle. */
  readonly onClose: () => void;
  /** Cancel while a job runs. */
  readonly onStop: () => void;
  readonly t: Translate;
}

/** The footer: the summary or the job's percent, Cancel, and Save video…. */
function VideoFooter(props: VideoFooterProps) {
  const { t, percent } = props;
  const running = percent !== null;
  const size = videoFrameSize(props.shape);
  const saveTip = useTooltipAnchor({ label: props.saveReason ?? "" });
  return (
    <>
      <span className="vq-timelapse__summary" role="status" aria-live="polite">
        {running ? (
          <>
            <Spinner /> {t("video.making", { percent })}
          </>
        ) : (
          t("video.summary", { width: size.width, height: size.height, seconds: props.seconds })
        )}
      </span>
      <Button onClick={running ? props.onStop : props.onClose}>{t("video.cancel")}</Button>
      <span {...(props.saveReason ? saveTip : {})}>
        <PrimaryButton icon="film" disabled={!props.canSave} onClick={props.onSave}>
          {t("video.save")}
        </PrimaryButton>
      </span>
    </>
  );
}

/** What both dialogs are opened with besides their subject. */
export interface VideoDialogHost extends VideoSaveHost {
  readonly businessName: string;
  readonly hasLogo: boolean;
  readonly settings: TimelapseSettings;
  readonly onClose: () => void;
  readonly openSettings: () => void;
}

/**
 * The state both dialogs keep: the choices (brand on when the brand has
 * content), the fonts and product logos, the encoder status, saving, and
 * whether the preview plays; `close` stops a running job first.
 */
export function useVideoDialog(host: VideoDialogHost, services: VideoDialogServices, failedEvent: string) {
  const { settings } = host;
  const brandHasContent = host.businessName.trim() !== "" || host.hasLogo;
  const [choices, setChoices] = useState<VideoChoices>({
    shape: "vertical",
    seconds: settings.defaultLength,
    rate: 1,
    look: "finished",
    brand: brandHasContent,
    label: true,
  });
  const fonts = useLoaded<VideoFonts>(services.loadFonts, (error) =>
    host.log.warn("video.fonts.failed", { error: String(error) }),
  );
  const logos = useLoaded<ProductLogos>(services.loadLogos, () => undefined);
  const fps = settings.defaultFps;
  const [encoder, setEncoder] = useEncoderStatus(services.checkEncoder, choices.shape, settings.bitrate, fps);
  const saving = useVideoSave(host, failedEvent, () => setEncoder("none"));
  const [playing, setPlaying] = useState(true);
  const close = () => {
    saving.cancel();
    host.onClose();
  };
  return { choices, setChoices, brandHasContent, fonts, logos, fps, encoder, saving, playing, setPlaying, close };
}

export type VideoDialogState = ReturnType<typeof useVideoDialog>;

/** Plays every new preview from its start. */
export function usePlayNewPreview(preview: PreviewSource | null, setPlaying: (playing: boolean) => void) {
  useEffect(() => {
    if (preview) setPlaying(true);
  }, [preview, setPlaying]);
}

export interface VideoDialogFrameProps {
  readonly host: VideoDialogHost;
  readonly state: VideoDialogState;
  readonly title: ReactNode;
  readonly preview: (PreviewSource & { readonly seconds: number }) | null;
  /** What stands in the stage when there is nothing to show; null when there is. */
  readonly emptyText: string | null;
  /** Save's tooltip while there is nothing to show, when it is not the stage's text. */
  readonly emptyReason?: string;
  readonly canSave: boolean;
  readonly onSave: () => void;
  /** The options the dialog adds to the common ones. */
  readonly panel: Pick<OptionsPanelProps, "recordsFromNow" | "recording" | "garment">;
}

/** A video dialog: the stage beside the options, the footer with the summary, Cancel and Save video…. */
export function VideoDialogFrame(props: VideoDialogFrameProps) {
  const { host, state, preview, emptyText } = props;
  const { t } = host;
  const { choices, saving } = state;
  const saveReason =
    emptyText !== null ? (props.emptyReason ?? emptyText) : state.encoder === "none" ? t("video.unavailable") : null;
  return (
    <DialogFrame
      title={props.title}
      size="xl"
      fill
      body="fit"
      onClose={state.close}
      closeLabel={t("a11y.dialogClose")}
      footer={
        <VideoFooter
          shape={choices.shape}
          seconds={Math.round(preview ? preview.seconds : choices.seconds)}
          percent={saving.percent}
          saveReason={saveReason}
          canSave={props.canSave}
          onSave={props.onSave}
          onClose={state.close}
          onStop={saving.cancel}
          t={t}
        />
      }
      className="vq-timelapse"
      toastDock
    >
      <div className="vq-timelapse__body">
        <VideoStage
          fontsFailed={state.fonts === "failed"}
          emptyText={emptyText}
          preview={preview}
          fps={state.fps}
          rate={choices.rate}
          playing={state.playing}
          onPlaying={state.setPlaying}
          t={t}
        />
        <OptionsPanel
          choices={choices}
          onChoices={state.setChoices}
          lengths={host.settings.lengths}
          unavailable={state.encoder === "none"}
          error={saving.error}
          onDismissError={saving.dismissError}
          brandHasContent={state.brandHasContent}
          onSetUpBrand={host.openSettings}
          t={t}
          {...props.panel}
        />
      </div>
    </DialogFrame>
  );
}
