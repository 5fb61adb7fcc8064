import { useState } from "react";
import { Button, Disclosure, SegmentedControl, Switch } from "../../shell/components";
import type { Translate } from "../../shell/text";
import type { VideoShape } from "../../video/timelapse";

export type VideoLook = "finished" | "colors";
export const PLAYBACK_RATES = [1, 2, 4] as const;

/** The choices the panel shows and changes. */
export interface VideoChoices {
  readonly shape: VideoShape;
  readonly seconds: number;
  readonly rate: number;
  readonly look: VideoLook;
  readonly brand: boolean;
  readonly label: boolean;
}

/** The chart's recorder as the panel drives it; null without one. */
export interface RecordingControls {
  readonly recording: boolean;
  readonly empty: boolean;
  readonly setRecording: (on: boolean) => void;
  readonly deleteRecording: () => void;
}

export interface OptionsPanelProps {
  readonly choices: VideoChoices;
  readonly onChoices: (choices: VideoChoices) => void;
  readonly lengths: readonly number[];
  /** The chart is open and its recording is empty. */
  readonly recordsFromNow: boolean;
  readonly unavailable: boolean;
  readonly error: string | null;
  readonly onDismissError: () => void;
  readonly brandHasContent: boolean;
  readonly onSetUpBrand: () => void;
  readonly recording: RecordingControls | null;
  /** A garment's video: its notes first, no look and no Recording section. */
  readonly garment?: { readonly missing: number };
  readonly t: Translate;
}

function Notice({ kind, title, children }: { kind: "info" | "warning"; title?: string; children?: string }) {
  return (
    <div className={`vq-timelapse__notice vq-timelapse__notice--${kind}`} role={kind === "warning" ? "alert" : "note"}>
      {title ? <strong>{title}</strong> : null}
      {children ? <p>{children}</p> : null}
    </div>
  );
}

/**
 * The dialog's options, in their order: notices, shape, length, playback
 * speed, look, brand, label, recording; a garment's without look and recording.
 */
export function OptionsPanel(props: OptionsPanelProps) {
  const { choices, onChoices, t, recording, garment } = props;
  const [confirming, setConfirming] = useState(false);
  const set = (change: Partial<VideoChoices>) => onChoices({ ...choices, ...change });
  return (
    <div className="vq-timelapse__options">
      {props.recordsFromNow ? <Notice kind="info">{t("video.recordsFromNow")}</Notice> : null}
      {garment ? <p className="vq-timelapse__note">{t("pm.timelapse.note")}</p> : null}
      {garment && garment.missing > 0 ? (
        <Notice kind="warning">{t("pm.timelapse.missing", { count: garment.missing })}</Notice>
      ) : null}
      {props.unavailable ? (
        <Notice kind="warning" title={t("video.unavailable")}>
          {t("video.unavailable.why")}
        </Notice>
      ) : null}
      {props.error ? (
        <div className="vq-timelapse__notice vq-timelapse__notice--error" role="alert">
          <p>{props.error}</p>
          <Button size="sm" onClick={props.onDismissError}>
            {t("video.dismiss")}
          </Button>
        </div>
      ) : null}
      <SegmentedControl
        label={t("video.shape")}
        value={choices.shape}
        options={(["vertical", "square"] as const).map((value) => ({ value, label: t(`video.shape.${value}`) }))}
        onChange={(shape) => set({ shape })}
      />
      <SegmentedControl
        label={t("video.length")}
        value={String(choices.seconds)}
        options={props.lengths.map((s) => ({ value: String(s), label: t("video.length.value", { seconds: s }) }))}
        onChange={(value) => set({ seconds: Number(value) })}
      />
      <SegmentedControl
        label={t("video.playbackSpeed")}
        value={String(choices.rate)}
        options={PLAYBACK_RATES.map((rate) => ({
          value: String(rate),
          label: t("video.playbackSpeed.value", { rate }),
        }))}
        onChange={(value) => set({ rate: Number(value) })}
      />
      {garment ? null : (
        <SegmentedControl
          label={t("video.look")}
          value={choices.look}
          options={(["finished", "colors"] as const).map((value) => ({ value, label: t(`video.look.${value}`) }))}
          onChange={(look) => set({ look })}
        />
      )}
      <div className="vq-timelapse__group">
        <Switch
          label={t("video.brand")}
          checked={choices.brand && props.brandHasContent}
          disabled={!props.brandHasContent}
          {...(props.brandHasContent ? { description: t("video.brand.on") } : {})}
          onChange={(brand) => set({ brand })}
        />
        <Button size="sm" variant="link" onClick={props.onSetUpBrand}>
          {t("video.brand.none")}
        </Button>
      </div>
      <div className="vq-timelapse__group">
        <Switch label={t("video.label")} checked={choices.label} onChange={(label) => set({ label })} />
        {choices.label ? null : (
          <p className="vq-timelapse__note">{t(garment ? "pm.timelapse.label.off" : "video.label.off")}</p>
        )}
      </div>
      {garment ? null : (
        <Disclosure title={t("video.recording")}>
          <Switch
            label={t("video.recording.pause")}
            description={t("video.recording.pause.desc")}
            checked={recording?.recording ?? false}
            disabled={!recording}
            onChange={(on) => recording?.setRecording(on)}
          />
          <Button
            variant="destructive"
            size="sm"
            disabled={!recording || recording.empty}
            onClick={() => setConfirming(true)}
          >
            {t("video.recording.delete")}
          </Button>
          {confirming && recording ? (
            <div
              className="vq-timelapse__notice vq-timelapse__notice--warning"
              role="alertdialog"
              aria-label={t("video.recording.delete.confirmTitle")}
            >
              <strong>{t("video.recording.delete.confirmTitle")}</strong>
              <p>{t("video.recording.delete.confirmBody")}</p>
              <Button
                variant="destructive"
                size="sm"
                onClick={() => {
                  recording.deleteRecording();
                  setConfirming(false);
                }}
              >
                {t("video.recording.delete.confirm")}
              </Button>
              <Button size="sm" onClick={() => setConfirming(false)}>
                {t("video.cancel")}
              </Button>
            </div>
          ) : null}
          <p className="vq-timelapse__note">{t("video.recording.settingHint")}</p>
        </Disclosure>
      )}
    </div>
  );
}
