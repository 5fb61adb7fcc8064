import { useId } from "react";
import { cx } from "../../shell/components";

/**
 * A way in whose screen this build lacks: it stays in its place, can be
 * reached by the keyboard and says what is missing, but does nothing.
 */
export function MissingReason({
  label,
  reason,
  className,
}: {
  readonly label: string;
  readonly reason: string;
  readonly className?: string;
}) {
  const id = useId();
  return (
    <span className={cx("vq-missing", className)}>
      <button
        type="button"
        className="vq-button vq-button--secondary vq-button--md"
        aria-disabled="true"
        aria-describedby={id}
      >
        <span className="vq-button__label">{label}</span>
      </button>
      <span id={id} className="vq-missing__reason">
        {reason}
      </span>
    </span>
  );
}
