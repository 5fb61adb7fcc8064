import { useEffect, useId, useLayoutEffect, useRef, useState, type KeyboardEvent } from "react";
import { createPortal } from "react-dom";
import { Icon } from "../components";
import "./menus.css";
import "./select-field.css";

export interface SelectOption {
  readonly value: string;
  readonly label: string;
  readonly description?: string;
}

export interface SelectFieldProps {
  readonly label: string;
  readonly options: readonly SelectOption[];
  readonly value: string | null;
  readonly onChange: (value: string) => void;
  readonly disabled?: boolean;
  readonly fullWidth?: boolean;
  readonly id?: string;
  readonly variant?: "pill" | "field";
  readonly describedBy?: string;
  readonly placeholder?: string;
  readonly wrapLabel?: boolean;
}

const MIN_WIDTH = 180;
const EDGE = 4;

/** Where the list goes: below the button when it fits above the window's bottom, else above it. */
export function placeList(
  button: { left: number; top: number; bottom: number; width: number },
  listHeight: number,
  view: { w: number; h: number },
) {
  const width = Math.max(button.width, MIN_WIDTH);
  const left = Math.max(EDGE, Math.min(button.left, view.w - width - EDGE));
  const below = button.bottom + EDGE;
  const top = below + listHeight <= view.h - EDGE ? below : Math.max(EDGE, button.top - EDGE - listHeight);
  return { left, top, width };
}

/**
 * A dropdown list of options: a button showing the choice, and a list drawn
 * into the dialog around it (so the dialog keeps the focus inside) or the page.
 */
export function SelectField({
  label,
  options,
  value,
  onChange,
  disabled,
  fullWidth,
  id,
  variant = "pill",
  describedBy,
  placeholder,
  wrapLabel,
}: SelectFieldProps) {
  const button = useRef<HTMLButtonElement>(null);
  const list = useRef<HTMLDivElement>(null);
  const [open, setOpen] = useState(false);
  const [active, setActive] = useState(-1);
  const [place, setPlace] = useState<{ left: number; top: number; width: number } | null>(null);
  const listId = useId();
  const chosen = options.findIndex((option) => option.value === value);
  const shown = chosen >= 0 ? options[chosen].label : (placeholder ?? "");

  const show = () => {
    setActive(Math.max(0, chosen));
    setPlace(null);
    setOpen(true);
  };
  const close = (refocus: boolean) => {
    setOpen(false);
    if (refocus) button.current?.focus();
  };
  const choose = (index: number) => {
    const option = options[index];
    if (!option) return;
    close(true);
    onChange(option.value);
  };

  useLayoutEffect(() => {
    if (!open || !button.current || !list.current) return;
    const box = button.current.getBoundingClientRect();
    setPlace(
      placeList(box, list.current.getBoundingClientRect().height, { w: window.innerWidth, h: window.innerHeight }),
    );
    list.current.focus();
  }, [open]);

  useEffect(() => {
    if (!open) return;
    const outside = (event: PointerEvent) => {
      const target = event.target as Node;
      if (!list.current?.contains(target) && !button.current?.contains(target)) setOpen(false);
    };
    document.addEventListener("pointerdown", outside, true);
    return () => document.removeEventListener("pointerdown", outside, true);
  }, [open]);

  const onListKey = (event: KeyboardEvent) => {
    const last = options.length - 1;
    const key = event.key;
    if (key === "ArrowDown") setActive((i) => Math.min(last, i + 1));
    else if (key === "ArrowUp") setActive((i) => Math.max(0, i - 1));
    else if (key === "Home") setActive(0);
    else if (key === "End") setActive(last);
    else if (key === "Enter" || key === " ") choose(active);
    else if (key === "Escape") close(true);
    else if (key === "Tab") {
      setOpen(false);
      return;
    } else if (key.length === 1 && !event.ctrlKey && !event.metaKey) {
      const letter = key.toLowerCase();
      const order = options.map((_, i) => (active + 1 + i) % options.length);
      const next = order.find((i) => options[i].label.toLowerCase().startsWith(letter));
      if (next === undefined) return;
      setActive(next);
    } else return;
    event.preventDefault();
    event.stopPropagation();
  };

  const host = open
    ? (button.current?.closest<HTMLElement>("[role=dialog],[role=alertdialog]") ?? document.body)
    : null;
  return (
    <>
      <button
        ref={button}
        id={id}
        type="button"
        className="vq-select"
        data-variant={variant}
        data-full-width={fullWidth ? "" : undefined}
        data-wrap={wrapLabel ? "" : undefined}
        disabled={disabled}
        aria-label={`${label}: ${shown}`}
        aria-describedby={describedBy}
        aria-haspopup="listbox"
        aria-expanded={open}
        aria-controls={open ? listId : undefined}
        onClick={() => (open ? close(false) : show())}
        onKeyDown={(event) => {
          if (event.key !== "ArrowDown" && event.key !== "ArrowUp") return;
          event.preventDefault();
          show();
        }}
      >
        <span className="vq-select__text" data-placeholder={chosen < 0 ? "" : undefined}>
          {shown}
        </span>
        <Icon name="chevron-down" className="vq-select__chevron" />
      </button>
      {host &&
        createPortal(
          <div
            ref={list}
            id={listId}
            role="listbox"
            aria-label={label}
            tabIndex={-1}
            className="vq-select__list"
            data-vq-menu=""
            aria-activedescendant={active >= 0 ? `${listId}-${active}` : undefined}
            style={
              place ? { left: place.left, top: place.top, minInlineSize: place.width } : { left: -9999, top: -9999 }
            }
            onKeyDown={onListKey}
          >
            {options.map((option, index) => (
              <div
                key={option.value}
                id={`${listId}-${index}`}
                role="option"
                aria-selected={index === chosen}
                className="vq-select__option"
                data-active={index === active ? "" : undefined}
                onPointerMove={() => setActive(index)}
                onClick={() => choose(index)}
              >
                <span className="vq-select__check" aria-hidden="true">
                  {index === chosen && <Icon name="check" />}
                </span>
                <span className="vq-select__option-text">
                  <span>{option.label}</span>
                  {option.description && <span className="vq-select__description">{option.description}</span>}
                </span>
              </div>
            ))}
          </div>,
          host,
        )}
    </>
  );
}
