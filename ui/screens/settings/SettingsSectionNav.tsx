import { useRef, type KeyboardEvent } from "react";

export interface SettingsSectionNavProps<S extends string> {
  readonly sections: readonly { readonly id: S; readonly label: string }[];
  readonly active: S;
  readonly onChange: (section: S) => void;
  readonly label: string;
}

const STEP: Readonly<Record<string, 1 | -1>> = { ArrowDown: 1, ArrowRight: 1, ArrowUp: -1, ArrowLeft: -1 };

/** The vertical tab list of the sections: arrows wrap, Home and End jump; the newly selected tab takes the focus. */
export function SettingsSectionNav<S extends string>({
  sections,
  active,
  onChange,
  label,
}: SettingsSectionNavProps<S>) {
  const tabs = useRef<(HTMLButtonElement | null)[]>([]);
  const index = Math.max(
    0,
    sections.findIndex((s) => s.id === active),
  );
  const select = (i: number) => {
    onChange(sections[i].id);
    tabs.current[i]?.focus();
  };
  const onKeyDown = (event: KeyboardEvent) => {
    const step = STEP[event.key];
    const last = sections.length - 1;
    if (step) select((index + step + sections.length) % sections.length);
    else if (event.key === "Home") select(0);
    else if (event.key === "End") select(last);
    else return;
    event.preventDefault();
  };
  return (
    <div
      role="tablist"
      aria-orientation="vertical"
      aria-label={label}
      className="vq-settings__nav"
      data-frame-panel=""
      onKeyDown={onKeyDown}
    >
      {sections.map((section, i) => (
        <button
          key={section.id}
          ref={(el) => void (tabs.current[i] = el)}
          id={`set-${section.id}`}
          type="button"
          role="tab"
          aria-selected={section.id === active}
          aria-controls={`set-${section.id}-panel`}
          tabIndex={section.id === active ? 0 : -1}
          className="vq-settings__tab"
          onClick={() => onChange(section.id)}
        >
          {section.label}
        </button>
      ))}
    </div>
  );
}
