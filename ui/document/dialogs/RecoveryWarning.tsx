import { useId } from "react";
import { Icon, PrimaryButton, SecondaryButton } from "../../shell/components";
import { usableLocale } from "./locale";
import type { Translate } from "./translate";
import "./recovery.css";

export interface RecoveryWarningProps {
  /** The chart tab's fields: two snapshot writes in a row failed; the last good snapshot's time. */
  readonly tab: { readonly recoveryFailed: boolean; readonly lastRecoveryAt: number | null };
  /** Saves the chart now (the documents manager's `saveNow`). */
  readonly onSave: () => void;
  /** Saves it under another name (`saveAs`). */
  readonly onSaveElsewhere: () => void;
  readonly t: Translate;
  readonly locale?: string;
}

/** The body: when the last good recovery copy was made, as the locale's time of day, or that there is none. */
export function recoveryWarningBody(lastRecoveryAt: number | null, t: Translate, locale?: string): string {
  if (lastRecoveryAt === null) return t("recovery.noGoodCopy");
  const time = new Date(lastRecoveryAt).toLocaleTimeString(usableLocale(locale), { hour: "numeric", minute: "2-digit" });
  return t("recovery.lastGood", { time });
}

/**
 * The alert above a chart whose recovery copy could not be written twice in
 * a row, with the two ways to get the work onto the disk. Nothing is drawn
 * while the tab's snapshots succeed.
 */
export function RecoveryWarning({ tab, onSave, onSaveElsewhere, t, locale }: RecoveryWarningProps) {
  const titleId = useId();
  if (!tab.recoveryFailed) return null;
  return (
    <div role="alert" aria-labelledby={titleId} className="vq-recovery-warning">
      <Icon name="triangle-alert" className="vq-recovery-warning__icon" />
      <p className="vq-recovery-warning__text">
        <strong id={titleId} className="vq-recovery-warning__title">
          {t("recovery.writeFailed")}
        </strong>
        {recoveryWarningBody(tab.lastRecoveryAt, t, locale)}
      </p>
      <div className="vq-recovery-warning__actions">
        <PrimaryButton size="sm" onClick={onSave}>
          {t("dialog.saveChanges.save")}
        </PrimaryButton>
        <SecondaryButton size="sm" onClick={onSaveElsewhere}>
          {t("action.saveElsewhere")}
        </SecondaryButton>
      </div>
    </div>
  );
}
