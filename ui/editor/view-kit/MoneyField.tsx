import { useEffect, useId, useState } from "react";
import { currencySymbol, fractionDigits, moneyFieldText, readMoneyInput } from "../../yarn";
import "./money-field.css";

/**
 * An amount of money: the currency's narrow symbol beside a text field that
 * holds the amount with the currency's digits. On Enter or on leaving, empty
 * text clears the amount (when there was one); text that is not an amount
 * of 0 to 1,000,000 marks the field invalid and changes nothing; anything
 * else is rounded to the currency's digits and committed when it differs. A
 * comma is read as the decimal point.
 */
export function MoneyField({
  label,
  currency,
  amount,
  disabled,
  onCommit,
  invalidHint,
  suffix,
  labelHidden,
}: {
  readonly label: string;
  /** ISO 4217 code. */
  readonly currency: string;
  readonly amount: number | null;
  readonly disabled: boolean;
  readonly onCommit: (amount: number | null) => void;
  /** Said under the field while its text is no amount. */
  readonly invalidHint?: string;
  /** Said after the field: "each", "an hour". */
  readonly suffix?: string;
  /** The label is for assistive technology only, where the row around the field already says it. */
  readonly labelHidden?: boolean;
}) {
  const digits = fractionDigits(currency);
  const shown = amount === null ? "" : moneyFieldText(amount, digits);
  const [text, setText] = useState(shown);
  const [invalid, setInvalid] = useState(false);
  const id = useId();
  const hintId = `${id}-hint`;
  useEffect(() => {
    setText(shown);
    setInvalid(false);
  }, [shown]);

  const commit = () => {
    const read = readMoneyInput(text, digits);
    if (read.kind === "invalid") {
      setInvalid(true);
      return;
    }
    setInvalid(false);
    if (read.kind === "empty") {
      if (amount !== null) onCommit(null);
      return;
    }
    setText(moneyFieldText(read.amount, digits));
    if (read.amount !== amount) onCommit(read.amount);
  };

  return (
    <div className="vqe-field vqe-money-field">
      <label className={labelHidden ? "vq-visually-hidden" : "vqe-opt-label"} htmlFor={id}>
        {label}
      </label>
      <span className="vqe-money-input">
        <span className="vqe-money-symbol" aria-hidden="true">
          {currencySymbol(currency)}
        </span>
        <input
          id={id}
          type="text"
          inputMode="decimal"
          value={text}
          disabled={disabled}
          aria-invalid={invalid || undefined}
          aria-describedby={invalid && invalidHint ? hintId : undefined}
          onChange={(e) => setText(e.target.value)}
          onBlur={commit}
          onKeyDown={(e) => {
            if (e.key === "Enter") commit();
          }}
        />
        {suffix ? <span>{suffix}</span> : null}
      </span>
      {invalid && invalidHint ? (
        <span id={hintId} className="vqe-field-error">
          {invalidHint}
        </span>
      ) : null}
    </div>
  );
}
