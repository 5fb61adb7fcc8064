import type { Translate } from "../text";
import { markVariantFor, ProductMark, useTheme } from "../theme-context";

export interface CrashScreenProps {
  readonly t: Translate;
  /** When the active chart's last good recovery copy was made, or null. */
  readonly lastRecoveryAt: number | null;
  /** Absent while the program has no crash report to offer. */
  readonly onReport?: () => void;
  readonly onBack: () => void;
}

const timeOfDay = (ms: number): string =>
  new Date(ms).toLocaleTimeString(undefined, { hour: "numeric", minute: "2-digit" });

/** The card shown in place of content that failed while it was drawn. */
export function CrashScreen({ t, lastRecoveryAt, onReport, onBack }: CrashScreenProps) {
  const theme = useTheme();
  return (
    <div className="vq-crash" role="alert">
      <div className="vq-crash__card">
        <ProductMark variant={markVariantFor(theme)} size="calc(40 * var(--u))" />
        <h1 className="vq-crash__title">{t("crash.title")}</h1>
        <p>
          {lastRecoveryAt === null
            ? t("recovery.noGoodCopy")
            : t("recovery.lastGood", { time: timeOfDay(lastRecoveryAt) })}
        </p>
        <p>{t("crash.safe")}</p>
        {onReport && <p>{t("crash.offer")}</p>}
        <div className="vq-crash__actions">
          {onReport && (
            <button type="button" className="vq-crash__button vq-crash__button--primary" onClick={onReport}>
              {t("crash.lookOver")}
            </button>
          )}
          <button type="button" className="vq-crash__button" onClick={onBack}>
            {t("crash.back")}
          </button>
        </div>
      </div>
    </div>
  );
}
