import { useMemo, useReducer } from "react";
import { EMPTY_TIMELAPSE_JOURNAL, type TimelapseJournal } from "../../document";
import { TimelapseVideo, type TimelapseSource, type VideoOptions } from "../../video/timelapse";
import type { RecordingControls } from "./OptionsPanel";
import { PROGRAM_VIDEO_SERVICES, type VideoServices } from "./services";
import {
  commonVideoOptions,
  usePlayNewPreview,
  useVideoDialog,
  VideoDialogFrame,
  type VideoDialogHost,
} from "./video-dialog";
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

export interface TimelapseDialogProps extends VideoDialogHost {
  /** The active chart; null when none is open. */
  readonly source: TimelapseSource | null;
  /** The chart's title, else the tab's name: the file's suggested name. */
  readonly name: string;
  readonly recorder: DialogRecorder | null;
  readonly services?: VideoServices;
}

/**
 * The time-lapse dialog: a live preview of the chart's time-lapse at 0.3
 * scale beside its options, and Save video…, which makes the MP4 file in the
 * video worker. Closing cancels a running job.
 */
export function TimelapseDialog(props: TimelapseDialogProps) {
  const { t, settings, recorder, source, log } = props;
  const services = props.services ?? PROGRAM_VIDEO_SERVICES;
  const state = useVideoDialog(props, services, "video.failed");
  const { choices, fonts, logos, brandHasContent, saving, fps } = state;
  const [, redraw] = useReducer((n: number) => n + 1, 0);

  // Read at each redraw, so the recording is brought up to date.
  const journal = recorder?.snapshot ?? EMPTY_TIMELAPSE_JOURNAL;
  const empty = source === null || journal.steps.length === 0;
  const emptyText = source !== null ? t("video.recordsFromNow") : t("video.empty");

  const { shape, seconds, look, brand, label } = choices;
  const options = useMemo((): Omit<VideoOptions, "fonts"> | null => {
    if (logos === null) return null;
    const owner = { businessName: props.businessName, hasContent: brandHasContent };
    return {
      ...commonVideoOptions({ shape, seconds, brand, label }, settings, logos, owner, t),
      look,
      importRevealSeconds: settings.importRevealSeconds,
    };
  }, [shape, seconds, look, brand, label, settings, logos, brandHasContent, props.businessName, t]);

  const preview = useMemo(() => {
    if (empty || !source || !options || !fonts || fonts === "failed") return null;
    try {
      return new TimelapseVideo(source, journal, { ...options, fonts, previewScale: 0.3 });
    } catch (failure) {
      log.warn("video.preview.failed", { error: String(failure) });
      return null;
    }
  }, [empty, source, journal, options, fonts, log]);

  usePlayNewPreview(preview, state.setPlaying);

  const canSave = !empty && state.encoder === "ok" && !saving.saving && options !== null && source !== null;

  const save = () => {
    if (!canSave || !source || !options) return;
    let frames = 0;
    void saving.save(
      t("video.fileName", { pattern: props.name.trim() || t("sizes.untitled") }),
      (onProgress) => {
        state.setPlaying(false);
        return services.startJob(source, journal, { ...options, bitrate: settings.bitrate }, (done, total) => {
          frames = total;
          onProgress(done, total);
        });
      },
      (bytes) =>
        log.info("video.saved", {
          shape: choices.shape,
          seconds: choices.seconds,
          fps,
          look: choices.look,
          bytes,
          frames,
          steps: journal.steps.length,
        }),
    );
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

  return (
    <VideoDialogFrame
      host={props}
      state={state}
      title={t("video.title")}
      preview={preview}
      emptyText={empty ? emptyText : null}
      canSave={canSave}
      onSave={save}
      panel={{ recordsFromNow: source !== null && journal.steps.length === 0, recording }}
    />
  );
}
