import { useMemo } from "react";
import type { GarmentScene } from "../../video/garment";
import { GarmentVideo } from "../../video/garment-video";
import type { VideoOptions } from "../../video/timelapse";
import { PROGRAM_GARMENT_VIDEO_SERVICES, type GarmentVideoServices } from "./services";
import {
  commonVideoOptions,
  usePlayNewPreview,
  useVideoDialog,
  VideoDialogFrame,
  type VideoDialogHost,
} from "./video-dialog";
import "./timelapse-dialog.css";

/** The garment's scene as its pieces are gathered. */
export interface GarmentVideoScene {
  /** The scene with the drafted pieces that have no chart; null when none could be built (yet). */
  readonly built: { readonly scene: GarmentScene; readonly missing: readonly string[] } | null;
  /** Pieces are being read from saved files. */
  readonly loading: boolean;
  readonly settingsOutOfRange: boolean;
}

export interface GarmentVideoDialogProps extends VideoDialogHost {
  readonly scene: GarmentVideoScene;
  /** The garment's catalogue name, a space and the size: the file's suggested name. */
  readonly garmentName: string;
  /** The pattern maker's beta badge; null while it is not marked as beta. */
  readonly betaBadge: string | null;
  readonly services?: GarmentVideoServices;
}

/** Nothing to show: no scene, or no front placement of it with a chart and rows. */
const nothingToShow = (scene: GarmentVideoScene["built"]): boolean =>
  !scene || scene.scene.placements.front.every((p) => p.missing || p.n === 0);

/**
 * "Watch it come together": a live preview of the garment's pieces filling
 * in and joining up at 0.3 scale beside its options, and Save video…, which
 * makes the MP4 file in the video worker. Closing cancels a running job.
 */
export function GarmentVideoDialog(props: GarmentVideoDialogProps) {
  const { t, settings, log } = props;
  const { built } = props.scene;
  const services = props.services ?? PROGRAM_GARMENT_VIDEO_SERVICES;
  const state = useVideoDialog(props, services, "pm.timelapse.failed");
  const { choices, fonts, logos, brandHasContent, saving } = state;

  const scene = nothingToShow(built) ? null : (built?.scene ?? null);
  const emptyText = props.scene.loading
    ? t("pm.finished.loading")
    : props.scene.settingsOutOfRange
      ? t("pm.finished.outOfRange")
      : t("pm.timelapse.empty");

  const { shape, seconds, brand, label } = choices;
  const options = useMemo((): Omit<VideoOptions, "fonts"> | null => {
    if (logos === null) return null;
    const owner = { businessName: props.businessName, hasContent: brandHasContent };
    return { ...commonVideoOptions({ shape, seconds, brand, label }, settings, logos, owner, t), look: "finished" };
  }, [shape, seconds, brand, label, settings, logos, brandHasContent, props.businessName, t]);

  const preview = useMemo(() => {
    if (!scene || !options || !fonts || fonts === "failed") return null;
    try {
      return new GarmentVideo(scene, { ...options, fonts, previewScale: 0.3 });
    } catch (failure) {
      log.warn("video.preview.failed", { error: String(failure) });
      return null;
    }
  }, [scene, options, fonts, log]);
  usePlayNewPreview(preview, state.setPlaying);

  const canSave = scene !== null && state.encoder === "ok" && !saving.saving && options !== null;
  const save = () => {
    if (!canSave || !options) return;
    let frames = 0;
    void saving.save(
      t("pm.timelapse.fileName", { garment: props.garmentName }),
      (onProgress) => {
        state.setPlaying(false);
        return services.startJob(scene, { ...options, bitrate: settings.bitrate }, (done, total) => {
          frames = total;
          onProgress(done, total);
        });
      },
      (bytes) =>
        log.info("pm.timelapse.saved", {
          shape,
          seconds,
          fps: state.fps,
          bytes,
          frames,
          pieces: scene.pieces.length,
        }),
    );
  };

  return (
    <VideoDialogFrame
      host={props}
      state={state}
      title={
        <>
          {t("pm.timelapse.title")}{" "}
          {props.betaBadge !== null ? <span className="vq-pm-badge">{props.betaBadge}</span> : null}
        </>
      }
      preview={preview}
      emptyText={scene ? null : emptyText}
      emptyReason={t("pm.timelapse.empty")}
      canSave={canSave}
      onSave={save}
      panel={{ recordsFromNow: false, recording: null, garment: { missing: built?.missing.length ?? 0 } }}
    />
  );
}
