import { useEffect, useMemo, useReducer, useRef, useState } from "react";
import type { FilesGroup } from "../../base/services/types";
import { EMPTY_TIMELAPSE_JOURNAL, type TimelapseJournal } from "../../document";
import { Button, PrimaryButton, Spinner, useTooltipAnchor } from "../../shell/components";
import { DialogFrame, type ToastInput } from "../../shell/overlays";
import type { Translate } from "../../shell/text";
import type { VideoJob } from "../../video/jobs";
import {
  TimelapseVideo,
  videoFrameSize,
  type ProductLogos,
  type TimelapseSource,
  type VideoFonts,
  type VideoOptions,
} from "../../video/timelapse";
import { OptionsPanel, type RecordingControls, type VideoChoices } from "./OptionsPanel";
import { Preview } from "./Preview";
import { saveVideo } from "./save-video";
import { PROGRAM_VIDEO_SERVICES, type VideoServices } from "./services";
import { megabytesText, type TimelapseSettings } from "./settings";
import "./timelapse-dialog.css";

/** The chart's time-lapse recorder, as the dialog reads and drives it. */
export interface DialogRecorder {
  /** The journal with everything recorded so far; a new object when it grew. */
  readonly snapshot: TimelapseJournal;
  readonly isPaused: boolean;
  pause(): void;
  resume(): void;
  clear(): void;
}

export interface TimelapseDialogProps {
  /** The active chart; null when none is open. */
  readonly source: TimelapseSource | null;
  /** The chart's title, else the tab's name: the file's suggested name. */
  readonly name: string;
  readonly recorder: DialogRecorder | null;
  readonly businessName: string;
  readonly hasLogo: boolean;
  readonly settings: TimelapseSettings;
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
  readonly onClose: () => void;
  readonly openSettings: () => void;
  readonly services?: VideoServices;
}

type Loaded<T> = T | "failed" | null;
type EncoderStatus = "checking" | "ok" | "none";

/** Runs `load` once; its value, "failed", or null while it runs. */
function useLoaded<T>(load: () => Promise<T>, onFail: (error: unknown) => void): Loaded<T> {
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

/**
 * The time-lapse dialog: a live preview of the chart's time-lapse at 0.3
 * scale beside its options, and Save video…, which makes the MP4 file in the
 * video worker. Closing cancels a running job.
 */
export function TimelapseDialog(props: TimelapseDialogProps) {
  const { t, settings, recorder, source, log } = props;
  const services = props.services ?? PROGRAM_VIDEO_SERVICES;
  const brandHasContent = props.businessName.trim() !== "" || props.hasLogo;
  const [choices, setChoices] = useState<VideoChoices>({
    shape: "vertical",
    seconds: settings.defaultLength,
    rate: 1,
    look: "finished",
    brand: brandHasContent,
    label: true,
  });
  const fonts = useLoaded<VideoFonts>(services.loadFonts, (error) =>
    log.warn("video.fonts.failed", { error: String(error) }),
  );
  const logos = useLoaded<ProductLogos>(services.loadLogos, () => undefined);
  const [encoder, setEncoder] = useState<EncoderStatus>("checking");
  const [percent, setPercent] = useState<number | null>(null);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [playing, setPlaying] = useState(true);
  const [, redraw] = useReducer((n: number) => n + 1, 0);
  const job = useRef<VideoJob | null>(null);
  const fps = settings.defaultFps;

  // Read at each redraw, so the recording is brought up to date.
  const journal = recorder?.snapshot ?? EMPTY_TIMELAPSE_JOURNAL;
  const empty = source === null || journal.steps.length === 0;
  const emptyText = source !== null ? t("video.recordsFromNow") : t("video.empty");

  useEffect(() => {
    let live = true;
    setEncoder("checking");
    const { width, height } = videoFrameSize(choices.shape);
    services.checkEncoder(width, height, settings.bitrate, fps).then(
      (ok) => live && setEncoder(ok ? "ok" : "none"),
      () => live && setEncoder("none"),
    );
    return () => {
      live = false;
    };
  }, [choices.shape, services, settings.bitrate, fps]);

  // Closing cancels a running job.
  useEffect(() => () => job.current?.cancel(), []);

  const options = useMemo((): Omit<VideoOptions, "fonts"> | null => {
    if (logos === null) return null;
    return {
      shape: choices.shape,
      speed: "speedsUp",
      seconds: choices.seconds,
      fps,
      look: choices.look,
      holdSeconds: settings.holdSeconds,
      endCardSeconds: settings.endCardSeconds,
      marrowlaceCardSeconds: settings.marrowlaceCardSeconds,
      importRevealSeconds: settings.importRevealSeconds,
      marrowlaceLogos: logos === "failed" ? null : logos,
      brand: choices.brand && brandHasContent ? { businessName: props.businessName.trim(), logo: null } : null,
      previewLabel: choices.label ? t("print.doc.previewCaption") : "",
    };
  }, [choices, fps, settings, logos, brandHasContent, props.businessName, t]);

  const preview = useMemo(() => {
    if (empty || !source || !options || !fonts || fonts === "failed") return null;
    try {
      return new TimelapseVideo(source, journal, { ...options, fonts, previewScale: 0.3 });
    } catch (failure) {
      log.warn("video.preview.failed", { error: String(failure) });
      return null;
    }
  }, [empty, source, journal, options, fonts, log]);

  useEffect(() => {
    if (preview) setPlaying(true);
  }, [preview]);

  const running = percent !== null;
  const size = videoFrameSize(choices.shape);
  const saveReason = empty ? emptyText : encoder === "none" ? t("video.unavailable") : null;
  const canSave = !empty && encoder === "ok" && !saving && options !== null && source !== null;
  const saveTip = useTooltipAnchor({ label: saveReason ?? "" });

  const save = async () => {
    if (!canSave || !source || !options) return;
    setSaving(true);
    setError(null);
    let frames = 0;
    const outcome = await saveVideo(
      {
        files: props.files,
        t,
        suggestedName: t("video.fileName", { pattern: props.name.trim() || t("sizes.untitled") }),
        defaultFolder: await props.startFolder?.(),
      },
      () => {
        setPlaying(false);
        setPercent(0);
        return services.startJob(source, journal, { ...options, bitrate: settings.bitrate }, (done, total) => {
          frames = total;
          setPercent(Math.round((done / total) * 100));
        });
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
      const { reveal } = props;
      props.showToast({
        message: t("video.done", { mb: megabytesText(bytes) }),
        kind: "success",
        ...(reveal
          ? { action: { label: t("video.showInFolder"), run: () => void reveal(path).catch(() => undefined) } }
          : {}),
      });
      log.info("video.saved", {
        shape: choices.shape,
        seconds: choices.seconds,
        fps,
        look: choices.look,
        bytes,
        frames,
        steps: journal.steps.length,
      });
    } else if (outcome.kind === "cancelled") props.showToast({ message: t("video.stopped") });
    else if (outcome.kind === "unavailable") setEncoder("none");
    else if (outcome.kind === "failed") {
      log.warn("video.failed", { error: String(outcome.error) });
      setError(t("video.saveFailed"));
    }
  };

  const close = () => {
    job.current?.cancel();
    props.onClose();
  };

  const recording: RecordingControls | null = recorder
    ? {
        recording: !recorder.isPaused,
        empty: journal.steps.length === 0,
        setRecording: (on) => {
          if (on) recorder.resume();
          else recorder.pause();
          redraw();
        },
        deleteRecording: () => {
          recorder.clear();
          redraw();
        },
      }
    : null;

  const seconds = Math.round(preview ? preview.seconds : choices.seconds);
  const footer = (
    <>
      <span className="vq-timelapse__summary" role="status" aria-live="polite">
        {running ? (
          <>
            <Spinner /> {t("video.making", { percent })}
          </>
        ) : (
          t("video.summary", { width: size.width, height: size.height, seconds })
        )}
      </span>
      <Button onClick={() => (running ? job.current?.cancel() : close())}>{t("video.cancel")}</Button>
      <span {...(saveReason ? saveTip : {})}>
        <PrimaryButton icon="film" disabled={!canSave} onClick={() => void save()}>
          {t("video.save")}
        </PrimaryButton>
      </span>
    </>
  );

  return (
    <DialogFrame
      title={t("video.title")}
      size="xl"
      fill
      body="fit"
      onClose={close}
      closeLabel={t("a11y.dialogClose")}
      footer={footer}
      className="vq-timelapse"
      toastDock
    >
      <div className="vq-timelapse__body">
        <section className="vq-timelapse__stage" aria-label={t("video.preview")}>
          {fonts === "failed" ? (
            <p role="alert">{t("print.error.fonts")}</p>
          ) : empty ? (
            <p className="vq-timelapse__empty">{emptyText}</p>
          ) : preview ? (
            <Preview video={preview} fps={fps} rate={choices.rate} playing={playing} onPlaying={setPlaying} t={t} />
          ) : (
            <p>
              <Spinner /> {t("print.status.preparing")}
            </p>
          )}
        </section>
        <OptionsPanel
          choices={choices}
          onChoices={setChoices}
          lengths={settings.lengths}
          recordsFromNow={source !== null && journal.steps.length === 0}
          unavailable={encoder === "none"}
          error={error}
          onDismissError={() => setError(null)}
          brandHasContent={brandHasContent}
          onSetUpBrand={props.openSettings}
          recording={recording}
          t={t}
        />
      </div>
    </DialogFrame>
  );
}
