import { useId, type ReactNode } from "react";
import { Icon } from "./Icon";
import "./controls.css";

export interface FieldProps {
  readonly label: ReactNode;
  readonly help?: ReactNode;
  /** Shown instead of the help, announced at once. */
  readonly error?: ReactNode;
  /** Makes the control with the id the field gives it and the id of the text that describes it. */
  readonly children: (control: { id: string; describedBy: string | undefined; invalid: boolean }) => ReactNode;
}

/** A label tied to its control, with the error or else the help below. */
export function Field({ label, help, error, children }: FieldProps) {
  const id = useId();
  const noteId = `${id}-note`;
  const hasError = error !== undefined && error !== null && error !== false;
  const hasNote = hasError || (help !== undefined && help !== null);
  return (
    <div className="vq-field" data-invalid={hasError || undefined}>
      <label className="vq-field__label" htmlFor={id}>
        {label}
      </label>
      {children({ id, describedBy: hasNote ? noteId : undefined, invalid: hasError })}
      {hasError ? (
        <p id={noteId} role="alert" className="vq-field__error">
          <Icon name="circle-alert" />
          <span>{error}</span>
        </p>
      ) : (
        hasNote && (
          <p id={noteId} className="vq-field__help">
            {help}
          </p>
        )
      )}
    </div>
  );
}
