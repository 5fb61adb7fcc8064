import { useEffect, useRef, useState } from "react";
import { Button, Icon, IconButton } from "../../../shell/components";
import type { Translate } from "../../helpers";
import type { ReadAloudHost } from "../../host/props";
import {
  INITIAL_VOICE_COMMAND_STATE,
  type ReadAloudReader,
  type ReadAloudState,
  type VoiceCommandId,
  type VoiceCommandListener,
  type VoiceCommandState,
} from "../../read-aloud";
import type { ReadAloudBinding } from "./binding";
import { ListenFailureBox, ListeningLines, MicButton, useJustHeard } from "./VoiceControls";
import { VoiceSheet } from "./VoiceSheet";

/** The bar's title for the reader's phase, row and colour step. */
export function barTitle(t: Translate, state: ReadAloudState, unit: "row" | "color"): string {
  if (state.phase === "loading") return t("readAloud.loading");
  if (state.phase === "noVoices" || state.row === null) return t("readAloud.title");
  if (state.phase === "paused") return t(`readAloud.paused.${state.kind}`, { n: state.number });
  if (unit === "color" && state.steps > 0) {
    return t("readAloud.colorStep", { line: state.line, n: Math.min(state.step + 1, state.steps), total: state.steps });
  }
  return t(`readAloud.reading.${state.kind}`, { n: state.number });
}

/** Writes a trace line once the frame that shows the change has been drawn. */
function traceFrame(what: string): () => void {
  const frame = requestAnimationFrame(() => console.info(`[read-aloud] bar shows ${what}`));
  return () => cancelAnimationFrame(frame);
}

const moving = (state: ReadAloudState) =>
  state.phase === "speaking" || state.phase === "idle" || state.phase === "paused";

/** The line under the title: the reader's notice, else the end of the chart once it has been read. */
function noticeText(t: Translate, state: ReadAloudState, unit: "row" | "color"): string | null {
  if (state.notice === "changed") return t("readAloud.notice.changed", { line: state.line });
  if (state.notice) return t(`readAloud.notice.${state.notice}`);
  const ended = unit === "row" || state.atEnd;
  return state.isLast && ended && moving(state) ? t("readAloud.notice.lastRow") : null;
}

/** What the main button says: the end of the chart, the next colour or the next row. */
export function mainButton(state: ReadAloudState, unit: "row" | "color"): "done" | "nextColor" | "nextRow" {
  if (state.isLast && (unit === "row" || state.atEnd)) return "done";
  return unit === "color" && !state.atEnd ? "nextColor" : "nextRow";
}

/** The button that starts and stops reading aloud; pressed while the reader is on. */
export function ReadAloudToggle(props: {
  readonly on: boolean;
  readonly disabled: boolean;
  readonly t: Translate;
  readonly onToggle: () => void;
}) {
  return (
    <Button
      size="sm"
      variant="ghost"
      icon="volume-2"
      className={props.on ? "vqe-ra-toggle is-on" : "vqe-ra-toggle"}
      aria-pressed={props.on}
      disabled={props.disabled}
      onClick={props.onToggle}
    >
      {props.t("readAloud.toggle")}
    </Button>
  );
}

export interface ReadAloudBarProps {
  readonly reader: ReadAloudReader;
  readonly state: ReadAloudState;
  readonly host: ReadAloudHost;
  readonly t: Translate;
  /** The voice-command listener and its state, where voice commands exist. */
  readonly voice: { readonly listener: VoiceCommandListener; readonly state: VoiceCommandState } | null;
  /** The interface's advanced mode shows the listening sensitivity. */
  readonly advanced: boolean;
}

/** The bar's button that flashes for a heard command. */
const FLASHED: Record<VoiceCommandId, string | null> = {
  next: "next",
  back: "back",
  repeat: "repeat",
  pause: "pause",
  resume: "pause",
  stopListening: null,
};

/** The read-aloud bar shown while the reader is on: where it is, what went wrong, and its buttons. */
export function ReadAloudBar({ reader, state, host, t, voice, advanced }: ReadAloudBarProps) {
  const [sheetOpen, setSheetOpen] = useState(false);
  const justHeard = useJustHeard(voice?.state ?? INITIAL_VOICE_COMMAND_STATE);
  const flash = (button: string) => (justHeard && FLASHED[justHeard] === button ? "is-heard" : undefined);
  const unit = host.prefs.unit;
  const title = barTitle(t, state, unit);
  // Traces of the drawn title and heard command, for the end-to-end tests and the listening bench.
  useEffect(() => traceFrame(`title "${title}"`), [title]);
  useEffect(() => (justHeard ? traceFrame(`heard "${justHeard}"`) : undefined), [justHeard]);
  const root = useRef<HTMLElement>(null);
  useEffect(() => {
    const bar = root.current;
    // The sheet brings itself into view.
    if (!bar || sheetOpen || typeof ResizeObserver === "undefined") return;
    // The bar sits high in a panel that scrolls: whenever it grows (it
    // starts, listening lines or a failure box appear) its whole height is
    // brought into view, so its buttons and lines never run past the
    // panel's bottom. A bar that shrinks leaves the panel where the maker
    // scrolled it.
    let height = 0;
    const sizes = new ResizeObserver(() => {
      const now = bar.getBoundingClientRect().height;
      if (now > height) bar.scrollIntoView?.({ block: "nearest" });
      height = now;
    });
    sizes.observe(bar);
    return () => sizes.disconnect();
  }, [sheetOpen]);
  const notice = noticeText(t, state, unit);
  const enabled = moving(state);
  const main = mainButton(state, unit);
  const body = () => {
    if (sheetOpen)
      return (
        <VoiceSheet
          reader={reader}
          state={state}
          host={host}
          t={t}
          listening={voice !== null}
          advanced={advanced}
          onDone={() => setSheetOpen(false)}
        />
      );
    if (state.phase === "noVoices") {
      return (
        <div className="vqe-ra__box" role="status">
          <p>{t(`readAloud.noVoices.${host.os}`)}</p>
          <Button size="sm" icon="refresh-cw" onClick={() => reader.checkAgain()}>
            {t("readAloud.checkAgain")}
          </Button>
        </div>
      );
    }
    return (
      <>
        <p className="vqe-ra__notice" data-note="read-aloud">
          {notice}
        </p>
        <div className="vqe-ra__buttons">
          <Button
            size="sm"
            icon="chevron-left"
            className={flash("back")}
            disabled={!enabled}
            onClick={() => reader.back()}
          >
            {t("readAloud.back")}
          </Button>
          <Button
            size="sm"
            variant="primary"
            className={flash("next")}
            disabled={!enabled}
            onClick={() => {
              reader.next();
              if (main === "done") reader.stop();
            }}
          >
            {t(`readAloud.${main}`)}
          </Button>
          {voice ? <MicButton listener={voice.listener} state={voice.state} readerMoving={enabled} t={t} /> : null}
          <Button
            size="sm"
            icon="rotate-ccw"
            className={flash("repeat")}
            disabled={!enabled}
            onClick={() => reader.repeat()}
          >
            {t("readAloud.repeat")}
          </Button>
          <Button
            size="sm"
            icon={state.phase === "paused" ? "play" : "pause"}
            className={flash("pause")}
            disabled={state.phase !== "speaking" && state.phase !== "paused"}
            onClick={() => reader.togglePause()}
          >
            {t(state.phase === "paused" ? "readAloud.resume" : "readAloud.pause")}
          </Button>
        </div>
        {voice?.state.phase === "failed" && voice.state.failure ? (
          <ListenFailureBox listener={voice.listener} failure={voice.state.failure} os={host.os} t={t} />
        ) : voice ? (
          <ListeningLines
            listener={voice.listener}
            state={voice.state}
            justHeard={justHeard}
            noticeSeen={host.prefs.listenNoticeSeen}
            t={t}
          />
        ) : null}
        <p className="vqe-panel__note">{t("readAloud.keys")}</p>
        <Button
          size="sm"
          variant="ghost"
          icon="sliders-horizontal"
          disabled={state.phase === "loading"}
          onClick={() => setSheetOpen(true)}
        >
          {t("readAloud.voiceAndSpeed")}
        </Button>
      </>
    );
  };
  return (
    <section ref={root} className="vqe-ra" data-phase={state.phase} aria-label={t("readAloud.title")}>
      <div className="vqe-ra__head">
        <Icon name="volume-2" />
        <p className="vqe-ra__title" aria-live="polite">
          {title}
        </p>
        <IconButton icon="x" label={t("readAloud.stopReading")} onClick={() => reader.stop()} />
      </div>
      {body()}
    </section>
  );
}

/** A panel's bar over its read-aloud binding: shown while its reader is on. */
export function PanelReadAloudBar(props: {
  readonly binding: ReadAloudBinding;
  readonly host: ReadAloudHost | undefined;
  readonly t: Translate;
  readonly advanced: boolean;
}) {
  const { reader, state, listener, listening } = props.binding;
  if (!reader || !props.host || state.phase === "off") return null;
  return (
    <ReadAloudBar
      reader={reader}
      state={state}
      host={props.host}
      t={props.t}
      voice={listener ? { listener, state: listening } : null}
      advanced={props.advanced}
    />
  );
}
