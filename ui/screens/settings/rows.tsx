import type { ReactNode } from "react";
import { SegmentedControl, Switch } from "../../shell/components";
import type { SettingsRecord } from "../../shell/settings";
import type { MessageValues, Translate } from "../../shell/text";

/** A labelled row of a settings section. */
export function SettingRow({
  label,
  children,
  wide = false,
}: {
  readonly label: string;
  readonly children: ReactNode;
  readonly wide?: boolean;
}) {
  return (
    <div className="vq-settings__row" data-wide={wide ? "" : undefined}>
      <span className="vq-settings__label">{label}</span>
      <div className="vq-settings__control">{children}</div>
    </div>
  );
}

/** What a section needs: the record, a way to change it and the translator. */
export interface SectionProps {
  readonly settings: SettingsRecord;
  readonly update: (change: (current: SettingsRecord) => SettingsRecord) => void;
  readonly t: Translate;
}

/** A segmented row over one value, its options labelled from the catalogue. */
export function ChoiceRow<V extends string>(props: {
  readonly t: Translate;
  readonly labelKey: string;
  readonly options: readonly (readonly [V, string])[];
  readonly value: V;
  readonly onChange: (value: V) => void;
  readonly reselect?: boolean;
  /** Values of the option labels' placeholders. */
  readonly vars?: (value: V) => MessageValues;
}) {
  const { t, labelKey, options, value, onChange, reselect, vars } = props;
  const label = t(labelKey);
  return (
    <SettingRow label={label}>
      <SegmentedControl
        label={label}
        options={options.map(([v, key]) => ({ value: v, label: t(key, vars?.(v)) }))}
        value={value}
        onChange={onChange}
        reselect={reselect}
      />
    </SettingRow>
  );
}

/** A switch row. */
export function SwitchRow({
  t,
  labelKey,
  checked,
  onChange,
}: {
  readonly t: Translate;
  readonly labelKey: string;
  readonly checked: boolean;
  readonly onChange: (checked: boolean) => void;
}) {
  return (
    <div className="vq-settings__row">
      <Switch label={t(labelKey)} checked={checked} onChange={onChange} />
    </div>
  );
}
