import { useEffect, useState, type KeyboardEvent, type PointerEvent } from "react";
import { Button } from "../../../shell/components";
import type { Translate } from "../../helpers";
import type { ReadAloudHost } from "../../host/props";
import type { ListenFailure, VoiceCommandId, VoiceCommandListener, VoiceCommandState } from "../../read-aloud";
import { Choice } from "../SettingsArea";

/** How long a heard command shows in the listening line and flashes its button. */
export const HEARD_MS = 1000;

const isOpen = (state: VoiceCommandState) => state.phase === "starting" || state.phase === "listening";

/** The command acted on less than a second ago, or null; turns back to null on time. */
export function useJustHeard(state: VoiceCommandState, now: () => number = Date.now): VoiceCommandId | null {
  const heard = state.heard;
  const [shown, setShown] = useState<VoiceCommandState["heard"]>(null);
  useEffect(() => {
    const left = heard ? heard.at + HEARD_MS - now() : 0;
    if (!heard || left <= 0) {
      setShown(null);
      return;
    }
    setShown(heard);
    const timer = setTimeout(() => setShown(null), left);
    return () => clearTimeout(timer);
  }, [heard, now]);
  return shown?.id ?? null;
}

const isHoldKey = (event: KeyboardEvent) => event.key === " " || event.key === "Enter";

/**
 * The microphone button: a toggle, or in hold mode held by a pointer or
 * by Space or Enter while the maker speaks.
 */
export function MicButton(props: {
  readonly listener: VoiceCommandListener;
  readonly state: VoiceCommandState;
  /** The reader is speaking, idle or paused. */
  readonly readerMoving: boolean;
  readonly t: Translate;
}) {
  const { listener, state, t } = props;
  const open = isOpen(state);
  const hold = listener.holdMode;
  const name = t(hold ? "readAloud.listen.hold" : open ? "readAloud.listen.stop" : "readAloud.listen.start");
  const release = () => listener.holdEnd();
  const gestures = hold
    ? {
        onPointerDown: (event: PointerEvent<HTMLButtonElement>) => {
          if (event.pointerType === "mouse" && event.button !== 0) return;
          event.currentTarget.setPointerCapture?.(event.pointerId);
          listener.holdStart();
        },
        onPointerUp: release,
        onPointerCancel: release,
        onLostPointerCapture: release,
        onKeyDown: (event: KeyboardEvent) => {
          if (!isHoldKey(event)) return;
          event.preventDefault();
          if (!event.repeat) listener.holdStart();
        },
        onKeyUp: (event: KeyboardEvent) => {
          if (!isHoldKey(event)) return;
          event.preventDefault();
          release();
        },
        onContextMenu: (event: { preventDefault(): void }) => event.preventDefault(),
      }
    : { onClick: () => listener.toggle() };
  return (
    <Button
      size="sm"
      icon={open ? "mic" : "mic-off"}
      className="vqe-ra__mic"
      active={hold ? state.holding : open}
      disabled={!props.readerMoving && !open}
      {...gestures}
    >
      {name}
    </Button>
  );
}

/** What the listener is doing, under the bar's buttons: the listening lines while open, else the quiet notice. */
export function ListeningLines(props: {
  readonly listener: VoiceCommandListener;
  readonly state: VoiceCommandState;
  readonly justHeard: VoiceCommandId | null;
  readonly noticeSeen: boolean;
  readonly t: Translate;
}) {
  const { state, justHeard, t } = props;
  if (!isOpen(state)) {
    if (state.notice !== "quiet") return null;
    return (
      <p className="vqe-ra__listen" role="status">
        {t("readAloud.listen.quiet", { minutes: props.listener.quietMinutes })}
      </p>
    );
  }
  const first = justHeard
    ? t("readAloud.listen.heard", { command: t(`readAloud.listen.name.${justHeard}`) })
    : t(state.phase === "starting" ? "readAloud.listen.starting" : "readAloud.listen.listening");
  return (
    <div className="vqe-ra__listen" data-listen={state.phase}>
      <p className="vqe-ra__listen-state" role="status">
        {first}
      </p>
      <p>{t(state.notice === "miss" ? "readAloud.listen.miss" : "readAloud.listen.say")}</p>
      {props.noticeSeen ? null : <p className="vqe-panel__note">{t("readAloud.listen.privacy")}</p>}
    </div>
  );
}

/** The failure's message; the microphone and language messages depend on the system. */
export function failureText(t: Translate, failure: ListenFailure, os: ReadAloudHost["os"]): string {
  if (failure === "micDenied" || failure === "languageMissing") return t(`readAloud.listen.failure.${failure}.${os}`);
  return t(`readAloud.listen.failure.${failure}`);
}

const SETTINGS_PANE: Partial<Record<ListenFailure, "microphone" | "speechRecognition">> = {
  micDenied: "microphone",
  speechDenied: "speechRecognition",
};

/** Why listening failed, with the privacy settings where they can help and a retry where one can. */
export function ListenFailureBox(props: {
  readonly listener: VoiceCommandListener;
  readonly failure: ListenFailure;
  readonly os: ReadAloudHost["os"];
  readonly t: Translate;
}) {
  const { listener, failure, t } = props;
  const pane = SETTINGS_PANE[failure];
  return (
    <div className="vqe-ra__box vqe-ra__failure" role="alert">
      <p>{failureText(t, failure, props.os)}</p>
      <div className="vqe-ra__buttons">
        {pane ? (
          <Button size="sm" icon="external-link" onClick={() => listener.openSettings(pane)}>
            {t("readAloud.listen.openSettings")}
          </Button>
        ) : null}
        {failure === "notOffline" ? null : (
          <Button size="sm" icon="refresh-cw" onClick={() => listener.retry()}>
            {t("readAloud.listen.checkAgain")}
          </Button>
        )}
      </div>
    </div>
  );
}

/** The voice-and-speed sheet's listening rows; the sensitivity only in the advanced mode. */
export function ListenSettings(props: {
  readonly host: ReadAloudHost;
  readonly advanced: boolean;
  readonly t: Translate;
}) {
  const { host, t } = props;
  const prefs = host.prefs;
  return (
    <>
      <Choice
        label={t("readAloud.listen.mode")}
        value={prefs.listenMode}
        options={[
          { value: "open", label: t("readAloud.listen.mode.open") },
          { value: "hold", label: t("readAloud.listen.mode.hold") },
        ]}
        disabled={false}
        help={prefs.listenMode === "hold" ? t("readAloud.listen.holdHint") : undefined}
        onChoose={(listenMode) => host.onPrefs({ ...prefs, listenMode })}
      />
      {props.advanced ? (
        <Choice
          label={t("readAloud.listen.sensitivity")}
          value={prefs.listenSensitivity}
          options={[
            { value: "strict", label: t("readAloud.listen.sensitivity.strict") },
            { value: "relaxed", label: t("readAloud.listen.sensitivity.relaxed") },
          ]}
          disabled={false}
          onChoose={(listenSensitivity) => host.onPrefs({ ...prefs, listenSensitivity })}
        />
      ) : null}
      <p className="vqe-panel__note">
        {t("readAloud.listen.englishOnly")} {t("readAloud.listen.microphone")}
      </p>
      <p className="vqe-panel__note">{t("readAloud.listen.privacy")}</p>
    </>
  );
}
