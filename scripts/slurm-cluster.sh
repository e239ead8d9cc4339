#!/usr/bin/env bash
# A private single-node Slurm cluster on this machine, for the cluster tests
# and the demo.
#
#   scripts/slurm-cluster.sh start [DIR]   prints "export SLURM_CONF=DIR/slurm.conf"
#   scripts/slurm-cluster.sh stop [DIR]
#
# start installs slurmctld, slurmd, slurm-client and munge when they are
# missing, writes a configuration for this host (its CPUs and memory) into
# DIR (a new folder under /tmp when not given; it must not hold a cluster
# already), starts munged, slurmctld and slurmd as the current user from
# there, and returns once the node runs jobs. stop ends exactly the
# processes start recorded and removes DIR; without DIR it stops the
# cluster the last start made. Both need root (the daemons run as root).
#
# The configuration is what works in a container: process tracking without
# cgroups (with the cgroup plugins the daemons start but every job fails),
# no scheduling delay for batch jobs, and jobs asking for more than the
# node has refused at once instead of pending for ever.
set -euo pipefail

last_record=${TMPDIR:-/tmp}/korvan-slurm-cluster.last

fail() {
  echo "slurm-cluster: $*" >&2
  exit 1
}

install_missing() {
  local missing=()
  command -v slurmctld > /dev/null || missing+=(slurmctld)
  command -v slurmd > /dev/null || missing+=(slurmd)
  command -v srun > /dev/null || missing+=(slurm-client)
  command -v munged > /dev/null || missing+=(munge)
  [[ ${#missing[@]} -eq 0 ]] && return
  echo "slurm-cluster: installing ${missing[*]}" >&2
  # apt starts no service here; the daemons below are our own.
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" > /dev/null ||
    { apt-get update -qq > /dev/null && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" > /dev/null; } ||
    fail "cannot install ${missing[*]}"
}

port_free() {
  ! ss -Htln "sport = :$1" | grep -q .
}

# Two free TCP ports in a row from 16817 on, so a cluster of the machine
# itself (6817) or another private one is left alone.
free_port_pair() {
  local port=16817
  while ! port_free "$port" || ! port_free $((port + 1)); do
    port=$((port + 2))
    [[ $port -lt 17817 ]] || fail "no free port pair for the daemons"
  done
  echo "$port"
}

# Waits up to $1 tenths of a second for the command that follows to succeed.
wait_for() {
  local tenths=$1
  shift
  for ((i = 0; i < tenths; i++)); do
    "$@" > /dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

node_idle() {
  [[ $(sinfo -h -N -o %t 2> /dev/null) == idle ]]
}

write_config() {
  local dir=$1 node=$2 port=$3
  # "NodeName=vm CPUs=2 ... RealMemory=24104": the node as slurmd sees it.
  local hardware
  hardware=$(slurmd -C | head -1 | sed "s/^NodeName=[^ ]*/NodeName=$node/")
  cat > "$dir/slurm.conf" << EOF
ClusterName=korvan
SlurmctldHost=$node(127.0.0.1)
SlurmctldPort=$port
SlurmdPort=$((port + 1))
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$dir/munge-run/munge.socket
CredType=cred/munge
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/slurmctld.pid
SlurmdPidFile=$dir/slurmd.pid
SlurmctldLogFile=$dir/slurmctld.log
SlurmdLogFile=$dir/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
SchedulerParameters=batch_sched_delay=0
EnforcePartLimits=ALL
ReturnToService=2
MpiDefault=none
$hardware NodeAddr=127.0.0.1 State=UNKNOWN
PartitionName=debug Nodes=$node Default=YES MaxTime=INFINITE State=UP
EOF
}

start() {
  [[ $(id -u) -eq 0 ]] || fail "start needs root"
  install_missing
  local dir=${1:-}
  if [[ -z $dir ]]; then
    dir=$(mktemp -d /tmp/korvan-slurm.XXXXXX)
  else
    [[ ! -e $dir/pids ]] || fail "$dir holds a cluster already; stop it first"
    mkdir -p "$dir"
  fi
  dir=$(cd "$dir" && pwd)
  mkdir -p "$dir/state" "$dir/spool" "$dir/munge-key" "$dir/munge-run"
  # munged insists on a private key folder and a socket folder others can
  # reach.
  chmod 0700 "$dir/munge-key"
  chmod 0755 "$dir" "$dir/munge-run"
  dd if=/dev/urandom of="$dir/munge-key/munge.key" bs=1024 count=1 status=none
  chmod 0400 "$dir/munge-key/munge.key"
  : > "$dir/pids"
  echo "$dir" > "$last_record"

  local node port
  node=$(hostname -s)
  port=$(free_port_pair)
  write_config "$dir" "$node" "$port"
  export SLURM_CONF=$dir/slurm.conf

  # In the foreground of a background job each, so the recorded ids are the
  # daemons themselves.
  setsid munged -F --force --key-file="$dir/munge-key/munge.key" --socket="$dir/munge-run/munge.socket" \
    --pid-file="$dir/munged.pid" --log-file="$dir/munged.log" --seed-file="$dir/munge.seed" \
    < /dev/null > /dev/null 2>&1 &
  echo "munged $!" >> "$dir/pids"
  wait_for 50 test -S "$dir/munge-run/munge.socket" || fail "munged did not start ($dir/munged.log)"
  setsid slurmctld -D -i -f "$SLURM_CONF" < /dev/null > "$dir/slurmctld.out" 2>&1 &
  echo "slurmctld $!" >> "$dir/pids"
  setsid slurmd -D -f "$SLURM_CONF" -N "$node" < /dev/null > "$dir/slurmd.out" 2>&1 &
  echo "slurmd $!" >> "$dir/pids"

  wait_for 150 node_idle || fail "the node did not become idle ($dir/slurmctld.log, $dir/slurmd.log)"
  # The node shows idle a few seconds before jobs start promptly: one probe
  # job decides.
  wait_for 10 timeout 30 srun --job-name=korvan-probe true ||
    fail "the probe job did not run ($dir/slurmd.log)"
  echo "export SLURM_CONF=$SLURM_CONF"
}

# The process is the daemon start recorded: same id, still running the
# program from this cluster's folder (ids are reused).
recorded_daemon() {
  local pid=$1 name=$2
  [[ -r /proc/$pid/comm && $(< "/proc/$pid/comm") == "$name" ]]
}

stop() {
  local dir=${1:-}
  if [[ -z $dir ]]; then
    [[ -r $last_record ]] || fail "no cluster recorded; name its folder"
    dir=$(< "$last_record")
  fi
  [[ -r $dir/pids ]] || fail "$dir holds no cluster"
  local name pid
  # slurmd first, munged last: the daemons talk through munge to the end.
  for name in slurmd slurmctld munged; do
    while read -r recorded pid; do
      [[ $recorded == "$name" ]] || continue
      recorded_daemon "$pid" "$name" || continue
      kill -TERM "$pid" 2> /dev/null || true
      for ((i = 0; i < 50; i++)); do
        recorded_daemon "$pid" "$name" || break
        sleep 0.1
      done
      if recorded_daemon "$pid" "$name"; then kill -KILL "$pid" 2> /dev/null || true; fi
    done < "$dir/pids"
  done
  rm -rf "$dir"
  [[ ! -r $last_record || $(< "$last_record") != "$dir" ]] || rm -f "$last_record"
}

case ${1:-} in
  start) start "${2:-}" ;;
  stop) stop "${2:-}" ;;
  *)
    echo "usage: $0 start|stop [DIR]" >&2
    exit 2
    ;;
esac
