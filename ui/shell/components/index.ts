// The frame every full-tab screen of steps shares.
import "./screen-frame.css";
export { Icon, hasIcon, type IconProps } from "./Icon";
export {
  Button,
  SecondaryButton,
  PrimaryButton,
  type ButtonProps,
  type ButtonVariant,
  type ButtonSize,
} from "./Button";
export { IconButton, type IconButtonProps } from "./IconButton";
export { useTooltipAnchor, type TooltipAnchorProps } from "./tooltip-anchor";
export { SegmentedControl, type SegmentedControlProps, type SegmentedOption } from "./SegmentedControl";
export { Switch, ToggleRow, type SwitchProps, type ToggleRowProps } from "./Switch";
export { Disclosure, type DisclosureProps } from "./Disclosure";
export { Card, type CardProps } from "./Card";
export { Field, type FieldProps } from "./Field";
export { Spinner, BetaBadge } from "./Spinner";
export { ScrollRegion, type ScrollRegionProps } from "./ScrollRegion";
export { watchScrollFade, SCROLL_FOOTER_CLASS } from "./scroll-fade";
export { FitLayout, type FitLayoutProps } from "./FitLayout";
export { useFitColumns, fitColumns, packColumns, columnStarts, type FitChild } from "./fit-columns";
export { Slider, sliderFraction, parseSliderText, type SliderProps, type SliderMarker } from "./Slider";
export { OverlayPortal } from "./OverlayPortal";
export {
  TranslatorContext,
  useTranslator,
  TooltipContext,
  useTooltip,
  OverlayRootContext,
  type TooltipApi,
  type TooltipContent,
} from "./contexts";
export { cx, SCROLL_COLUMN } from "./classes";
export { useLinearFilter, type ChannelLine } from "./linear-filter";
export { useBoxSize } from "./box-size";
export { COMPONENT_TEXT_EN } from "./text.en";
