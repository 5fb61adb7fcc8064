import { useRef, useState, type FormEvent } from "react";
import { Button, Field, PrimaryButton, SegmentedControl } from "../../shell/components";
import { LIMITS, type OwnStashEntry, type StashEntry, type StashItemKind } from "../../yarn";
import { ColorSquare } from "./ColorSquare";
import { entryFromForm, ownFormErrors, ownFormOf, type OwnForm, type OwnFormErrors, type Translate } from "./model";

const KINDS: readonly StashItemKind[] = ["yarn", "thread", "beads"];
const WEIGHTS = ["0", "1", "2", "3", "4", "5", "6", "7"] as const;

export interface OwnItemFormProps {
  /** The own entry being changed, or none for a new item. */
  readonly editing: OwnStashEntry | null;
  /** The kind of a new item: the chart's. */
  readonly kind: StashItemKind;
  /** Thread and beads may be chosen. */
  readonly threadBeads: boolean;
  readonly t: Translate;
  readonly onSubmit: (entry: StashEntry) => void;
  readonly onCancel: () => void;
}

/** "A yarn that isn't in the list", or "Change your item": the own item's kind, name, details and colour. */
export function OwnItemForm({ editing, kind, threadBeads, t, onSubmit, onCancel }: OwnItemFormProps) {
  const [form, setForm] = useState<OwnForm>(() => ownFormOf(editing, threadBeads ? kind : "yarn"));
  const [errors, setErrors] = useState<OwnFormErrors>({});
  const name = useRef<HTMLInputElement>(null);
  const set = (change: Partial<OwnForm>) => setForm((now) => ({ ...now, ...change }));

  const submit = (event: FormEvent) => {
    event.preventDefault();
    const found = ownFormErrors(form, t);
    setErrors(found);
    if (found.name) name.current?.focus();
    const entry = entryFromForm(form, editing, t);
    if (entry) onSubmit(entry);
  };
  const text = (
    field: "yards" | "strands" | "beadSize" | "beadFinish" | "grams",
    labelKey: string,
    extra: {
      readonly maxLength?: number;
      readonly placeholder?: string;
      readonly inputMode?: "decimal" | "numeric";
    } = {},
  ) => (
    <Field label={t(labelKey)} error={errors[field]}>
      {({ id, describedBy, invalid }) => (
        <input
          id={id}
          type="text"
          aria-describedby={describedBy}
          aria-invalid={invalid || undefined}
          value={form[field]}
          onChange={(event) => set({ [field]: event.target.value })}
          {...extra}
        />
      )}
    </Field>
  );

  return (
    <form className="vq-my-yarn__form" onSubmit={submit} noValidate>
      <h3>{t(editing ? "myYarn.form.edit" : "myYarn.form.add")}</h3>
      {threadBeads ? (
        <SegmentedControl
          label={t("myYarn.form.kind")}
          options={KINDS.map((value) => ({ value, label: t(`myYarn.form.kind.${value}`) }))}
          value={form.kind}
          onChange={(value) => set({ kind: value })}
        />
      ) : null}
      <Field label={t("myYarn.form.name")} error={errors.name}>
        {({ id, describedBy, invalid }) => (
          <input
            ref={name}
            id={id}
            type="text"
            aria-describedby={describedBy}
            aria-invalid={invalid || undefined}
            maxLength={LIMITS.name}
            placeholder={t(`myYarn.form.name.${form.kind}`)}
            value={form.name}
            onChange={(event) => set({ name: event.target.value })}
          />
        )}
      </Field>
      {form.kind === "yarn" ? (
        <div className="vq-my-yarn__form-row">
          <Field label={t("myYarn.form.weight")}>
            {({ id }) => (
              <select id={id} value={form.weight} onChange={(event) => set({ weight: event.target.value })}>
                <option value="">{t("myYarn.form.weight.none")}</option>
                {WEIGHTS.map((weight) => (
                  <option key={weight} value={weight}>
                    {t(`newPattern.weightName.${weight}`)}
                  </option>
                ))}
              </select>
            )}
          </Field>
          {text("yards", "myYarn.form.yards", { inputMode: "decimal" })}
        </div>
      ) : form.kind === "thread" ? (
        text("strands", "myYarn.form.strands", { inputMode: "numeric", maxLength: 2 })
      ) : (
        <>
          <div className="vq-my-yarn__form-row">
            {text("beadSize", "myYarn.form.size", { maxLength: LIMITS.bead, placeholder: "11/0" })}
            {text("beadFinish", "myYarn.form.finish", { maxLength: LIMITS.bead })}
          </div>
          <SegmentedControl
            label={t("myYarn.form.countedBy")}
            options={(["count", "grams"] as const).map((value) => ({
              value,
              label: t(`myYarn.form.countedBy.${value}`),
            }))}
            value={form.beadUnit}
            onChange={(value) => set({ beadUnit: value })}
          />
          {form.beadUnit === "grams" ? text("grams", "myYarn.form.grams", { inputMode: "decimal" }) : null}
        </>
      )}
      <fieldset className="vq-my-yarn__color">
        <legend>{t("myYarn.form.color")}</legend>
        <ColorSquare value={form.rgb} onChange={(rgb) => set({ rgb })} t={t} />
      </fieldset>
      <div className="vq-my-yarn__form-actions">
        <Button onClick={onCancel}>{t("myYarn.form.cancel")}</Button>
        <PrimaryButton type="submit">{t(editing ? "myYarn.form.save" : "myYarn.form.submitAdd")}</PrimaryButton>
      </div>
    </form>
  );
}
