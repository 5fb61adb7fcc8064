import { useId, useState } from "react";
import { Button, IconButton, PrimaryButton } from "../../shell/components";
import { LIMITS, MAX_STASH_COUNT, type StashEntry } from "../../yarn";
import { MAX_LOT_ROWS, lotsDraftOf, lotsDraftTotal, type LotRow, type LotsDraft, type Translate } from "./model";

/** A whole-number stepper with its field: fewer, the count, more. */
function Stepper({
  value,
  min,
  label,
  fewer,
  more,
  onValue,
}: {
  readonly value: number;
  readonly min: number;
  readonly label: string;
  readonly fewer: string;
  readonly more: string;
  readonly onValue: (n: number) => void;
}) {
  const within = (n: number) => Math.min(MAX_STASH_COUNT, Math.max(min, n));
  return (
    <div className="vq-my-yarn__stepper">
      <IconButton
        icon="minus"
        size="sm"
        label={fewer}
        disabled={value <= min}
        onClick={() => onValue(within(value - 1))}
      />
      <input
        type="text"
        inputMode="numeric"
        className="vq-my-yarn__step-field"
        aria-label={label}
        value={String(value)}
        onChange={(event) => {
          const typed = event.target.value.trim();
          if (/^\d{1,3}$/.test(typed)) onValue(within(Number(typed)));
        }}
      />
      <IconButton
        icon="plus"
        size="sm"
        label={more}
        disabled={value >= MAX_STASH_COUNT}
        onClick={() => onValue(within(value + 1))}
      />
    </div>
  );
}

export interface LotsEditorProps {
  readonly entry: StashEntry;
  readonly name: string;
  readonly t: Translate;
  readonly onSave: (draft: LotsDraft) => void;
  readonly onCancel: () => void;
}

/** "Dye lots · {name}": a row per lot with its number and skeins, the skeins without a number, and the total. */
export function LotsEditor({ entry, name, t, onSave, onCancel }: LotsEditorProps) {
  const [draft, setDraft] = useState<LotsDraft>(() => lotsDraftOf(entry));
  const [nextId, setNextId] = useState(draft.rows.length);
  const ids = useId();
  const setRow = (id: number, change: Partial<LotRow>) =>
    setDraft((now) => ({ ...now, rows: now.rows.map((row) => (row.id === id ? { ...row, ...change } : row)) }));
  const what = (row: LotRow) =>
    row.lot.trim() === "" ? t("myYarn.lotsEditor.what.this") : t("myYarn.lotsEditor.what.lot", { lot: row.lot.trim() });
  return (
    <div className="vq-my-yarn__lots-editor">
      <h3>{t("myYarn.lotsEditor.title", { name })}</h3>
      <p className="vq-my-yarn__hint">{t("myYarn.lotsEditor.lead")}</p>
      <ul className="vq-my-yarn__lot-rows">
        {draft.rows.map((row) => (
          <li key={row.id} className="vq-my-yarn__lot-row">
            <div className="vq-my-yarn__channel">
              <label htmlFor={`${ids}-${row.id}`}>{t("myYarn.lotsEditor.lot")}</label>
              <input
                id={`${ids}-${row.id}`}
                type="text"
                maxLength={LIMITS.lot}
                placeholder={t("myYarn.lotsEditor.placeholder")}
                value={row.lot}
                onChange={(event) => setRow(row.id, { lot: event.target.value })}
              />
            </div>
            <Stepper
              value={row.skeins}
              min={1}
              label={t("myYarn.lotsEditor.skeins", { what: what(row) })}
              fewer={t("myYarn.lotsEditor.fewer", { what: what(row) })}
              more={t("myYarn.lotsEditor.more", { what: what(row) })}
              onValue={(skeins) => setRow(row.id, { skeins })}
            />
            <IconButton
              icon="x"
              size="sm"
              label={t("myYarn.lotsEditor.remove", { what: what(row) })}
              onClick={() => setDraft((now) => ({ ...now, rows: now.rows.filter((r) => r.id !== row.id) }))}
            />
          </li>
        ))}
        <li className="vq-my-yarn__lot-row">
          <span className="vq-my-yarn__channel">{t("myYarn.lotsEditor.noLot")}</span>
          <Stepper
            value={draft.loose}
            min={0}
            label={t("myYarn.lotsEditor.skeins", { what: t("myYarn.lotsEditor.noLot") })}
            fewer={t("myYarn.lotsEditor.fewer", { what: t("myYarn.lotsEditor.noLot") })}
            more={t("myYarn.lotsEditor.more", { what: t("myYarn.lotsEditor.noLot") })}
            onValue={(loose) => setDraft((now) => ({ ...now, loose }))}
          />
        </li>
      </ul>
      {draft.rows.length < MAX_LOT_ROWS ? (
        <Button
          variant="ghost"
          icon="plus"
          onClick={() => {
            setDraft((now) => ({ ...now, rows: [...now.rows, { id: nextId, lot: "", skeins: 1 }] }));
            setNextId(nextId + 1);
          }}
        >
          {t("myYarn.lotsEditor.add")}
        </Button>
      ) : null}
      <p className="vq-my-yarn__total">{t("myYarn.lotsEditor.total", { count: lotsDraftTotal(draft) })}</p>
      <div className="vq-my-yarn__form-actions">
        <Button onClick={onCancel}>{t("myYarn.form.cancel")}</Button>
        <PrimaryButton onClick={() => onSave(draft)}>{t("myYarn.form.save")}</PrimaryButton>
      </div>
    </div>
  );
}
