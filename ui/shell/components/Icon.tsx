import {
  Check,
  ChevronDown,
  ChevronLeft,
  ChevronRight,
  ChevronUp,
  CircleAlert,
  CircleCheck,
  Ellipsis,
  ExternalLink,
  Film,
  FilePlus,
  FileText,
  Folder,
  FolderDown,
  FolderOpen,
  Grid3x3,
  Images,
  Info,
  Keyboard,
  Laptop,
  Lock,
  LockOpen,
  Maximize,
  MessageSquare,
  Mic,
  MicOff,
  Minus,
  Palette,
  PanelRight,
  Pause,
  Pin,
  Play,
  Plus,
  RefreshCw,
  RotateCcw,
  Save,
  Search,
  Settings,
  SlidersHorizontal,
  Smartphone,
  Tag,
  TriangleAlert,
  Users,
  Volume2,
  X,
  ZoomIn,
  ZoomOut,
  type LucideIcon,
} from "lucide-react";
import { memo } from "react";

/**
 * The icons the interface draws, by their icon-set names. A screen that
 * needs another icon adds it here, so the bundle holds only icons in use.
 */
const ICONS: Readonly<Record<string, LucideIcon>> = {
  check: Check,
  "chevron-down": ChevronDown,
  "chevron-left": ChevronLeft,
  "chevron-right": ChevronRight,
  "chevron-up": ChevronUp,
  "circle-alert": CircleAlert,
  "circle-check": CircleCheck,
  ellipsis: Ellipsis,
  "external-link": ExternalLink,
  "file-plus": FilePlus,
  "file-text": FileText,
  film: Film,
  folder: Folder,
  "folder-down": FolderDown,
  "folder-open": FolderOpen,
  "grid-3x3": Grid3x3,
  images: Images,
  info: Info,
  keyboard: Keyboard,
  laptop: Laptop,
  lock: Lock,
  "lock-open": LockOpen,
  maximize: Maximize,
  "message-square": MessageSquare,
  mic: Mic,
  "mic-off": MicOff,
  minus: Minus,
  palette: Palette,
  "panel-right": PanelRight,
  pause: Pause,
  pin: Pin,
  play: Play,
  plus: Plus,
  "refresh-cw": RefreshCw,
  "rotate-ccw": RotateCcw,
  save: Save,
  search: Search,
  settings: Settings,
  "sliders-horizontal": SlidersHorizontal,
  smartphone: Smartphone,
  tag: Tag,
  "triangle-alert": TriangleAlert,
  users: Users,
  "volume-2": Volume2,
  x: X,
  "zoom-in": ZoomIn,
  "zoom-out": ZoomOut,
};

export const hasIcon = (name: string): boolean => Object.prototype.hasOwnProperty.call(ICONS, name);

export interface IconProps {
  readonly name: string;
  readonly className?: string;
  readonly strokeWidth?: number;
}

/**
 * A named icon, hidden from assistive technology; an unknown name draws
 * nothing. Bars and buttons draw again at every change they show, so an
 * icon is drawn only when its own properties change.
 */
export const Icon = memo(function Icon({ name, className, strokeWidth = 1.75 }: IconProps) {
  if (!hasIcon(name)) return null;
  const Glyph = ICONS[name];
  return (
    <Glyph
      className={["vq-icon", className].filter(Boolean).join(" ")}
      strokeWidth={strokeWidth}
      aria-hidden="true"
      focusable="false"
    />
  );
});
