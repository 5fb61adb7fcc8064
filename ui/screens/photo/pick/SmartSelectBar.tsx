import { Button, Icon } from "../../../shell/components";
import { useCore } from "../../../shell/core";
import { BackgroundFill } from "../background/BackgroundFill";
import type { SmartSelect } from "./smart-select";
import type { StepProps } from "../kit/StepControls";
import "./pick.css";

/** A status line of an AI job: its text, a progress bar while it runs, and Stop. */
export function AiProgress({ text, busy, onStop }: { text: string; busy?: boolean; onStop?: () => void }) {
  const { t } = useCore();
  return (
    <p className="vq-ai-progress" role="status">
      <span>{text}</span>
      {busy && <progress className="vq-ai-progress__bar" aria-label={text} />}
      {onStop && (
        <Button variant="link" onClick={onStop}>
          {t("ai.stop")}
        </Button>
      )}
    </p>
  );
}

/** The AI tools run on this computer; the photo stays here. */
export function AiPrivateNote() {
  const { t } = useCore();
  return (
    <p className="vq-ai-private vq-photo__note">
      <Icon name="laptop" /> {t("ai.private")}
    </p>
  );
}

/** "Pick one thing": Add or Take away, Undo, Redo, Start over and Done, while the picker surface is open. */
export function SmartSelectBar({
  pick,
  adding,
  onAdding,
  onDone,
}: {
  pick: SmartSelect;
  adding: boolean;
  onAdding: (adding: boolean) => void;
  onDone: () => void;
}) {
  const { t } = useCore();
  const off = pick.status !== "ready";
  return (
    <div role="toolbar" aria-label={t("pick.bar")} className="vq-photo__row vq-pick__bar">
      <Button icon="plus" active={adding} disabled={off} onClick={() => onAdding(true)}>
        {t("pick.add")}
      </Button>
      <Button active={!adding} disabled={off} onClick={() => onAdding(false)}>
        {t("pick.takeAway")}
      </Button>
      <Button icon="rotate-ccw" disabled={off || !pick.canUndo} onClick={pick.undo}>
        {t("pick.undo")}
      </Button>
      <Button disabled={off || !pick.canRedo} onClick={pick.redo}>
        {t("pick.redo")}
      </Button>
      <Button disabled={off || pick.clicks === 0} onClick={pick.startOver}>
        {t("pick.startOver")}
      </Button>
      <Button variant="primary" onClick={onDone}>
        {t("pick.done")}
      </Button>
    </div>
  );
}

/**
 * What "Just one thing" says under the crop choices (whose own note says how
 * to pick): unavailable, or what was picked with what goes around it; the tip while the
 * surface is open, Change what's picked while it is closed, and the wait
 * card with Stop once preparing takes longer than a moment.
 */
export function PickerNote({
  settings,
  onSettings,
  yarnMatching,
  pick,
  open,
  slow,
  onOpen,
  onStop,
}: StepProps & {
  yarnMatching: boolean;
  pick: SmartSelect;
  open: boolean;
  slow: boolean;
  onOpen: () => void;
  onStop: () => void;
}) {
  const { t } = useCore();
  const picked = pick.clicks > 0 && pick.mask !== null;
  return (
    <div className="vq-pick__note">
      {pick.status === "unavailable" ? (
        <p className="vq-photo__note" role="status">
          {t("ai.unavailable")}
        </p>
      ) : picked ? (
        <p className="vq-photo__note" role="status">
          <Icon name="check" /> {t("pick.picked", { count: pick.clicks })}
        </p>
      ) : null}
      {pick.mask && (
        <BackgroundFill
          settings={settings}
          onSettings={onSettings}
          question="pick.around"
          photoBackground={null}
          yarnMatching={yarnMatching}
        />
      )}
      {pick.status === "ready" && open && <p className="vq-photo__note">{t("pick.takeAwayTip")}</p>}
      {pick.status === "ready" && !open && <Button onClick={onOpen}>{t("pick.edit")}</Button>}
      {pick.status === "preparing" && slow && (
        <div className="vq-pick__wait" role="group" aria-label={t("pick.preparing")}>
          <AiProgress text={t("pick.preparing")} busy onStop={onStop} />
          <AiPrivateNote />
        </div>
      )}
    </div>
  );
}
