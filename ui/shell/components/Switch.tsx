import { useId } from "react";
import { cx } from "./classes";
import "./controls.css";

export interface SwitchProps {
  readonly label: string;
  readonly checked: boolean;
  readonly onChange: (checked: boolean) => void;
  readonly disabled?: boolean;
  /** Keeps the label for assistive technology only. */
  readonly hideLabel?: boolean;
  readonly description?: string;
  /** Id of a text explaining the switch; a disabled switch with one stays focusable so it can be read. */
  readonly describedBy?: string;
}

/** An on/off button in the switch role. */
export function Switch({
  label,
  checked,
  onChange,
  disabled = false,
  hideLabel = false,
  description,
  describedBy,
}: SwitchProps) {
  const labelId = useId();
  const descriptionId = useId();
  const describers = [description ? descriptionId : null, describedBy ?? null].filter(Boolean).join(" ") || undefined;
  // A disabled switch with an explanation stays in the Tab order, announced as disabled.
  const focusableWhenDisabled = disabled && describedBy !== undefined;
  return (
    <div className={cx("vq-switch-row", disabled && "vq-switch-row--disabled")}>
      <span id={labelId} className={cx("vq-switch-row__label", hideLabel && "vq-visually-hidden")}>
        {label}
      </span>
      <button
        type="button"
        role="switch"
        aria-checked={checked}
        aria-labelledby={labelId}
        aria-describedby={describers}
        aria-disabled={focusableWhenDisabled ? true : undefined}
        disabled={disabled && !focusableWhenDisabled}
        className="vq-switch"
        onClick={() => !disabled && onChange(!checked)}
      >
        <span className="vq-switch__thumb" aria-hidden="true" />
      </button>
      {description && (
        <span id={descriptionId} className="vq-switch-row__description">
          {description}
        </span>
      )}
    </div>
  );
}

export type ToggleRowProps = Pick<SwitchProps, "label" | "checked" | "onChange" | "disabled">;

export const ToggleRow = (props: ToggleRowProps) => <Switch {...props} />;
